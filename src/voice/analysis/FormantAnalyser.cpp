/*
 * Runs the vowel stage in a fixed order: envelope, timbre vectors, template match, then axes. The
 * counts of quiet and voiced frames decide when smoothing and axes restart.
 */
#include "voice/analysis/FormantAnalyser.h"

#include "voice/analysis/TrackerSettings.h"

#include <algorithm>

namespace glimmerkey::voice
{
void FormantAnalyser::countQuietFrame() noexcept
{
    // The cap keeps a long silence from overflowing the counter.
    quietFrames = std::min (quietFrames + 1, 1 << 20);
}

void FormantAnalyser::analyse (const float* window, double sampleRate, float levelHold, const TrackerSettings& settings,
                               TrackerFrame& frame) noexcept
{
    // The count starts at 999, so the first voiced frame also takes this path.
    if (quietFrames > 8)
    {
        envelope.invalidateSmoothing();
        axes.reset();
        voicedFrames = 0;
    }
    voicedFrames = std::min (voicedFrames + 1, 1 << 20);
    quietFrames = 0;

    LpcEnvelope::Envelope env {}, dB {};
    if (! envelope.wholeWindow (window, sampleRate, env))
        return;
    frame.timbreValid = LpcEnvelope::shapeVector (env, dB, frame.timbre);

    if (settings.fastTimbreEnabled.load())
    {
        LpcEnvelope::Envelope fast {}, fastDb {};
        if (envelope.newestHalf (window, sampleRate, fast))
        {
            double sum = 0.0, weighted = 0.0;
            for (int k = 0; k < LpcEnvelope::axisPoints; ++k)
            {
                sum += fast[(size_t) k];
                weighted += k * fast[(size_t) k];
            }
            // Weighted mean axis index scaled to 0..1: all energy at point 127 gives 1.
            frame.envelopeCentroid = (float) (weighted / std::max (sum, 1e-9) / (LpcEnvelope::axisPoints - 1));
            frame.fastTimbreValid = LpcEnvelope::shapeVector (fast, fastDb, frame.fastTimbre);
        }
    }

    // The version is read before the bank, so a publication landing between the two is picked up
    // on the next frame.
    if (const auto version = settings.templates.version(); version != bankVersion)
    {
        bank = settings.templates.read();
        bankVersion = version;
    }
    if (frame.timbreValid && bank.count > 0)
        matcher.match (bank, levelHold, frame);

    // The axes need dB, which shapeVector fills even when it returns false.
    axes.update (env, dB, settings, voicedFrames, frame);
}
} // namespace glimmerkey::voice
