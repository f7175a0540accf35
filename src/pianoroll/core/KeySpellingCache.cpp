/*
 * Caches a key spelling under a packed number and rebuilds it when that number changes. packed
 * starts at -1, which packKey cannot return, so the first refresh always builds.
 */
#include "pianoroll/core/KeySpellingCache.h"

#include "theory/ScaleTable.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
int KeySpellingCache::packKey (const RollScaleState& scale) noexcept
{
    // Highlight on, no flats, mode 2 and root 7 give (32 | 2) * 16 + 7 = 551.
    return (((scale.highlight ? 32 : 0) | (scale.flats ? 16 : 0) | (scale.mode & 15)) << 4) | (scale.root & 15);
}

const theory::KeySpelling& KeySpellingCache::refresh (const RollScaleState& scale)
{
    const int key = packKey (scale);
    if (key != packed)
    {
        packed = key;
        theory::KeyChoice choice;
        // Wraps negative roots too: -1 becomes 11.
        choice.root = ((scale.root % 12) + 12) % 12;
        choice.preferFlats = scale.flats;
        choice.scaleMask = theory::scaleTableMask (juce::jlimit (0, 11, scale.mode));
        choice.enabled = scale.highlight;
        spelling = theory::buildKeySpelling (choice);
        if (onRebuilt)
            onRebuilt (spelling);
    }
    return spelling;
}
} // namespace glimmerkey::pianoroll
