#pragma once

#include "pianoroll/core/RollScaleState.h"
#include "theory/KeySpelling.h"

#include <functional>

namespace glimmerkey::pianoroll
{
/** The key spelling of the highlighted key, rebuilt only when the key changed. Each rebuilt
    spelling is also handed to `onRebuilt` (the processor keeps a copy for its side). */
class KeySpellingCache
{
public:
    std::function<void (const theory::KeySpelling&)> onRebuilt;

    const theory::KeySpelling& refresh (const RollScaleState& scale);
    const theory::KeySpelling& current() const noexcept { return spelling; }

    /** (enabled 32 | flats 16 | mode & 15) << 4 | root & 15. */
    static int packKey (const RollScaleState& scale) noexcept;

private:
    int packed = -1;
    theory::KeySpelling spelling;
};
} // namespace glimmerkey::pianoroll
