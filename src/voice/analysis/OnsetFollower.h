#pragma once

namespace glimmerkey::voice
{
/** Spectral-flux onsets of the pitch tracker: an onset starts on a jump of normalised flux in an
    unsettled, weakly pitched frame and is reported, with its strength and centroid, in the frame
    where the flux falls back. Runs only in frames that found a period. */
class OnsetFollower
{
public:
    struct Report
    {
        float strength = 0.0f;
        float centroidHz = 0.0f;
    };

    /** One frame; returns a report when an onset ended in it (strength 0 otherwise). */
    Report update (float fluxNorm, float centroid200, int voicedRun, float confidence) noexcept;

private:
    int framesSinceStart = -1; ///< -1 idle
    float peak = 0.0f;
    float centroidAtPeak = 0.0f;
    float average = 0.0f;
    int refractory = 0;
};
} // namespace glimmerkey::voice
