#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace glimmerkey::theory
{
/** A key that a pitch-class histogram suggests. */
struct KeyCandidate
{
    int root = 0;         ///< 0..11
    int mode = 0;         ///< 0 major, 1 natural minor
    float percent = 0.0f; ///< share of the heard notes that lie in the key's scale
    juce::String name;    ///< e.g. "C maj"
};

/** The (at most) three major or minor keys that cover most of a histogram of pitch classes. */
std::vector<KeyCandidate> detectKeyCandidates (const std::array<int, 12>& histogram);
} // namespace glimmerkey::theory
