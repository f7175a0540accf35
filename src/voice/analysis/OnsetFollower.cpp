/*
 * Follows one onset at a time: it waits for a jump in flux, tracks the highest flux while the
 * burst lasts, and reports when the flux falls back near its running average. That average moves
 * only while idle, so a burst doesn't raise its own baseline.
 */
#include "voice/analysis/OnsetFollower.h"

#include <algorithm>

namespace glimmerkey::voice
{
OnsetFollower::Report OnsetFollower::update (float fluxNorm, float centroid200, int voicedRun, float confidence) noexcept
{
    Report report;
    if (refractory > 0)
        --refractory;

    if (framesSinceStart < 0)
    {
        average = 0.995f * average + 0.005f * fluxNorm;
        if (refractory == 0 && fluxNorm > 0.4f && voicedRun <= 56 && confidence < 0.4f)
        {
            peak = fluxNorm;
            centroidAtPeak = centroid200;
            framesSinceStart = 0;
        }
        return report;
    }

    ++framesSinceStart;
    if (fluxNorm > peak)
    {
        peak = fluxNorm;
        centroidAtPeak = centroid200;
    }
    if (fluxNorm < std::max (0.05f, 1.25f * average))
    {
        // A peak of 0.45 over an average of 0.05 gives 0.4 / 0.8 = 0.5.
        report.strength = std::clamp ((peak - average) / std::max (0.15f, 0.85f - average), 0.0f, 1.0f);
        report.centroidHz = centroidAtPeak;
        // The count drops at the start of each call, so the next onset can start 19 calls later at
        // the earliest.
        refractory = 19;
        framesSinceStart = -1;
    }
    else if (framesSinceStart > 12)
    {
        framesSinceStart = -1; // too long for a percussive onset: dropped without a report
    }
    return report;
}
} // namespace glimmerkey::voice
