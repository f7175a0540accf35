#pragma once

#include "voice/analysis/TrackerFrame.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
struct InputChainSettings;
struct PendingTrackerSettings;

/** Runs decoded audio through the input chain (gain fixed for the whole file, filters and curve
    with their own state) into a private tracker with pitch decimation 4, collecting every frame. */
struct OfflineFileAnalysis
{
    static void run (const float* samples, int64_t count, double sampleRate, int hopSamples,
                     const InputChainSettings& chain, const PendingTrackerSettings& trackerSettings,
                     std::vector<TrackerFrame>& frames);
};
} // namespace glimmerkey::voice
