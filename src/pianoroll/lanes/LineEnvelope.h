#pragma once

#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The lowest of many straight stretches at each whole x from 0 to a width: a crowd's curves cut
    into their straight stretches, each kept in a tree of the x's (the stretches' lower envelope)
    in a few steps however many columns it crosses, where following it column by column cost
    what its width did. For the highest, give the stretches negated. Its storage is kept from
    one reset to the next of the same width. */
class LineEnvelope
{
public:
    /** Forgets every stretch; x's from 0 to `width` (inclusive). */
    void reset (int width);

    /** The stretch from (xa, ya) to (xb, yb) (xa <= xb), over the whole x's it spans. */
    void add (float xa, float ya, float xb, float yb) noexcept;

    /** The lowest stretch's value at whole x `x`, or `none` where no stretch spans it. */
    float at (int x) const noexcept;

    static constexpr float none = 3.0e38f;

private:
    /** Through (x, y) at `slope`; measured from its own start, a steep stretch a fraction of a
        pixel wide keeps its values. */
    struct Line
    {
        float x = 0.0f, y = none, slope = 0.0f;
        float at (int at) const noexcept { return y == none ? none : y + slope * ((float) at - x); }
    };
    /** Keeps `line` in `node`, which spans x's from..to, or in the nodes under it where it is lower. */
    void keep (std::size_t node, int from, int to, Line line) noexcept;
    void keep (std::size_t node, Line line) noexcept;

    int last = -1; ///< the largest x
    std::vector<Line> nodes;
};
} // namespace glimmerkey::pianoroll
