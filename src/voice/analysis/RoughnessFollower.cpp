/*
 * Compares the period search's function at twice and half the chosen lag with fixed or relative
 * levels, so it has to run after `search` on the same frame.
 */
#include "voice/analysis/RoughnessFollower.h"

#include "voice/analysis/NsdfPitchSearch.h"

#include <algorithm>

namespace glimmerkey::voice
{
float RoughnessFollower::update (const NsdfPitchSearch& search, int lag) noexcept
{
    const float atLag = search.nsdfAt (lag);
    float g = (search.nsdfNear (2 * lag, 2) - atLag) * 2.5f;
    if (lag / 2 >= search.minLag() + 1)
        g = std::max (g, (search.nsdfNear (lag / 2, 1) - 0.35f) * 1.8f);
    // Values up to 0.12 count as none; 0.56 becomes 0.5.
    g = std::clamp ((g - 0.12f) / 0.88f, 0.0f, 1.0f);

    // The median drops a spike lasting one frame before it can reach the slow hold.
    const float median = std::max (std::min (g, previous1), std::min (std::max (g, previous1), previous2));
    previous2 = previous1;
    previous1 = g;
    hold = std::max (hold * 0.985f, median);
    return hold;
}
} // namespace glimmerkey::voice
