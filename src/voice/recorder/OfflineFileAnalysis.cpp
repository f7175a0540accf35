/*
 * Conditions a whole buffer in blocks and feeds it to a tracker, both built for this call, so no
 * filter or tracker state carries over between runs.
 */
#include "voice/recorder/OfflineFileAnalysis.h"

#include "voice/analysis/PitchTracker.h"
#include "voice/recorder/ConditioningChain.h"
#include "voice/recorder/PendingTrackerSettings.h"

#include <cmath>
#include <memory>

namespace glimmerkey::voice
{
void OfflineFileAnalysis::run (const float* samples, int64_t count, double sampleRate, int hopSamples,
                               const InputChainSettings& chain, const PendingTrackerSettings& trackerSettings,
                               std::vector<TrackerFrame>& frames)
{
    frames.clear();
    if (samples == nullptr || count <= 0 || sampleRate <= 0.0)
        return;

    auto tracker = std::make_unique<PitchTracker>();
    tracker->prepare (sampleRate, hopSamples);
    // pushInto does not write the decimation, so this value stays in force.
    tracker->settings.decimation.store (4);
    trackerSettings.pushInto (*tracker, sampleRate);

    // Read once, so a gain change during the run cannot shift the level midway; -20 dB gives a
    // factor of 0.1, and -100 dB or less gives exact silence.
    const float x = chain.autoGain.load() ? chain.autoGainDb.load() : chain.inputGainDb.load();
    const float gain = x <= -100.0f ? 0.0f : std::pow (10.0f, x / 20.0f);

    ConditioningChain conditioning;
    constexpr int blockSize = 2048;
    float block[blockSize];
    // One frame per hop plus a spare: 48000 samples at a hop of 256 reserve 188.
    frames.reserve ((size_t) (count / std::max (1, tracker->getHop()) + 1));
    for (int64_t start = 0; start < count; start += blockSize)
    {
        // The last block may be short: 5000 samples run as 2048, 2048 and 904.
        const int n = (int) std::min<int64_t> (blockSize, count - start);
        std::copy (samples + start, samples + start + n, block);
        conditioning.processFixedGain (block, n, sampleRate, gain, chain);
        tracker->pushSamples (block, n, frames);
    }
}
} // namespace glimmerkey::voice
