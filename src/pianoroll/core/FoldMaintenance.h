#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Keeps the folded rows in step with the scale and the rows the notes use: rebuilt only when
    the scale, its root or the rows in use changed, never while a mouse button is down (the
    release rebuilds), and with the pitch under the grid's centre kept in place. Folding applies
    with the fold and the scale highlight on, on a 12-TET grid, while no scan layer and no image
    overlay is shown (their pictures are laid over the plain 128 rows). Every paint checks it. */
class FoldMaintenance
{
public:
    /** True when the rows changed. */
    bool update (const RollContext& context);
    /** The next update rebuilds whatever its inputs (a pattern switch). */
    void invalidate() noexcept { lastKey = ~std::uint64_t { 0 }; }

private:
    std::uint64_t lastKey = ~std::uint64_t { 0 };
};
} // namespace glimmerkey::pianoroll
