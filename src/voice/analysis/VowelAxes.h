#pragma once

#include "voice/analysis/LpcEnvelope.h"
#include "voice/analysis/TrackerFrame.h"

namespace glimmerkey::voice
{
struct TrackerSettings;

/** Picks the first two formants from a spectral envelope and turns them into the two slow, bounded
    vowel axes: openness from the first formant, frontness from the second (or, without one, from
    the second formant that the brightness leads one to expect). */
class VowelAxes
{
public:
    /** Back to "no value yet" (after a run of quiet frames). */
    void reset() noexcept;

    /** Fills the formant and axis fields of `frame`; `voicedFrames` counts the voiced frames since the
        last reset, this one included. */
    void update (const LpcEnvelope::Envelope& env, const LpcEnvelope::Envelope& dB, const TrackerSettings& settings,
                 int voicedFrames, TrackerFrame& frame) noexcept;

private:
    struct History
    {
        float previous1 = -1.0f, previous2 = -1.0f;
        /** Median of x and the last two values; an empty history is filled with x first. */
        float medianWith (float x) noexcept;
    };

    static float moveToward (float value, float target, float step) noexcept;

    History openHistory, frontHistory;
    float smoothedOpen = -1.0f, smoothedFront = -1.0f;
    int framesWithoutF2 = 0;
    std::array<float, 5> fallback {};
    int fallbackWrite = 0, fallbackCount = 0;
};
} // namespace glimmerkey::voice
