#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/common/PublishedRecord.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace glimmerkey::voice
{
/** The settings of a pitch tracker that its owner may change while another thread feeds it: each is
    one atomic value read once per frame, and the template banks are double-buffered. */
struct TrackerSettings
{
    std::atomic<bool> fastTimbreEnabled { false };
    /** Off, frames carry no vowel measures (formants, timbre, vowel class): for an owner that reads
        only level, pitch and brightness, the vowel stage is most of a voiced frame's work. */
    std::atomic<bool> vowelsEnabled { true };
    std::atomic<int> levelWindowSamples { 1024 }; ///< clamped to 16..1024 at use
    std::atomic<float> clipThreshold { 0.7f };     ///< clamped to 0.02..0.99 at use
    std::atomic<int> decimation { 1 };             ///< pitch decimation; above 8 counts as 8, 1 or less none
    std::atomic<float> f1LowHz { 250.0f }, f1HighHz { 900.0f };
    std::atomic<float> f2LowHz { 700.0f }, f2HighHz { 2500.0f };
    std::atomic<float> templateLock { 0.8f };
    std::atomic<float> f2PriorLowHz { 700.0f }, f2PriorHighHz { 2500.0f };
    std::atomic<float> brightnessLow { 0.0f }, brightnessHigh { 1.0f };

    /** The calibrated templates the vowel stage matches against (an empty bank: none). Published
        under a sequence counter: the analysis copies a whole bank, never half of one that a quick
        second profile change is overwriting. */
    PublishedRecord<TemplateBank> templates;

    /** Message thread: the bank the analysis uses from its next frame on. */
    void installTemplates (const TemplateBank& bank) noexcept { templates.publish (bank); }
};
} // namespace glimmerkey::voice
