/*
 * Converts the dialog's grid choice and reach fraction to beats in the settings and back; reading
 * back ends by writing the settings again, so an unmatched grid also switches their reach off.
 */
#include "engines/PitchSimplifyMemory.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
void PitchSimplifyTimeSnap::applyTo (PitchSimplifySettings& settings) const noexcept
{
    if (choice <= 0 || choice > 5)
    {
        settings.timeGridBeats = 0.25;
        settings.reachBeats = 0.0;
        return;
    }
    settings.timeGridBeats = grids[choice];
    // The fraction applies to half a grid step: grid 0.5 with fraction 0.5 reaches 0.125 beats.
    settings.reachBeats = grids[choice] * reachFraction * 0.5;
}

PitchSimplifyTimeSnap PitchSimplifyTimeSnap::syncFromSettings (PitchSimplifySettings& settings, double reachFraction) noexcept
{
    PitchSimplifyTimeSnap snap;
    snap.reachFraction = reachFraction;
    if (settings.reachBeats > 0.0)
        for (int i = 1; i <= 5; ++i)
            if (std::abs (settings.timeGridBeats - grids[i]) <= 1e-9)
            {
                snap.choice = i;
                snap.reachFraction = std::clamp (settings.reachBeats / (grids[i] * 0.5), 0.0, 1.0);
                break;
            }
    snap.applyTo (settings);
    return snap;
}
} // namespace glimmerkey::engines
