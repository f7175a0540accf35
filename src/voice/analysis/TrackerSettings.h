#pragma once

#include "voice/analysis/TrackerFrame.h"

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
    std::atomic<int> levelWindowSamples { 1024 }; ///< clamped to 16..1024 at use
    std::atomic<float> clipThreshold { 0.7f };     ///< clamped to 0.02..0.99 at use
    std::atomic<int> decimation { 1 };             ///< pitch decimation; above 8 counts as 8, 1 or less none
    std::atomic<float> f1LowHz { 250.0f }, f1HighHz { 900.0f };
    std::atomic<float> f2LowHz { 700.0f }, f2HighHz { 2500.0f };
    std::atomic<float> templateLock { 0.8f };
    std::atomic<float> f2PriorLowHz { 700.0f }, f2PriorHighHz { 2500.0f };
    std::atomic<float> brightnessLow { 0.0f }, brightnessHigh { 1.0f };

    /** Which bank the vowel stage matches against, -1 none. */
    std::atomic<int> activeTemplateBank { -1 };
    std::array<TemplateBank, 2> templateBanks {};

    /** Writes the bank that is not in use and then switches to it (or to none for an empty bank). */
    void installTemplates (const TemplateBank& bank) noexcept
    {
        const int active = activeTemplateBank.load();
        const int idle = active == 0 ? 1 : 0;
        templateBanks[(std::size_t) idle] = bank;
        activeTemplateBank.store (bank.count > 0 ? idle : -1);
    }
};
} // namespace glimmerkey::voice
