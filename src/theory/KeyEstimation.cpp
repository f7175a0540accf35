/*
 * Scores the 24 major and natural minor keys against a pitch-class histogram and returns the best
 * three. A key's share is the count on its scale notes over the total; a comparison with a
 * tolerance then orders the keys.
 */
#include "theory/KeyEstimation.h"

#include "theory/ChordNaming.h"
#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
namespace
{
constexpr int modeTemplates[2][12] = {
    { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 },
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 },
};
const char* const modeNames[2] = { "maj", "min" };
} // namespace

std::vector<KeyCandidate> detectKeyCandidates (const std::array<int, 12>& h)
{
    long long total = 0;
    for (const int v : h)
        total += v;
    // An empty histogram favours no key, and the shares below divide by this total.
    if (total == 0)
        return {};

    std::vector<KeyCandidate> candidates;
    for (int r = 0; r < 12; ++r)
        for (int mode = 0; mode < 2; ++mode)
        {
            long long g = 0;
            for (int p = 0; p < 12; ++p)
                if (modeTemplates[mode][wrapMod (p - r, 12)] != 0)
                    g += h[(size_t) p];
            const float percent = (float) g / (float) total * 100.0f;
            candidates.push_back ({ r, mode, percent, displayPitchClassName (r) + " " + modeNames[mode] });
        }

    const auto comesFirst = [&h] (const KeyCandidate& a, const KeyCandidate& b)
    {
        if (std::abs (a.percent - b.percent) > 0.01f)
            return a.percent > b.percent;
        // Relative keys such as C major and A minor hold the same seven pitch classes and so tie
        // on percent; the more frequent root decides, and major goes first if that ties too.
        if (h[(size_t) a.root] != h[(size_t) b.root])
            return h[(size_t) a.root] > h[(size_t) b.root];
        return a.mode < b.mode;
    };

    // The percentage tolerance makes this order non-transitive, so a plain insertion sort is
    // used instead of std::sort, which would be undefined for it.
    for (size_t i = 1; i < candidates.size(); ++i)
        for (size_t j = i; j > 0 && comesFirst (candidates[j], candidates[j - 1]); --j)
            std::swap (candidates[j], candidates[j - 1]);

    candidates.resize (3);
    return candidates;
}
} // namespace glimmerkey::theory
