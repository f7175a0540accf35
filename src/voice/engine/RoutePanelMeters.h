#pragma once

#include "voice/engine/VoiceEngineSettings.h"

#include <array>
#include <atomic>

namespace glimmerkey::voice
{
/** What the expression routes publish for the panel's meters and vowel map: written on the
    analysis thread, read on the message thread. Kept apart from the routes' smoothing state so the
    views can hold it read-only. */
struct RoutePanelMeters
{
    /** Each route's source value and output on the 7-bit grid. */
    std::array<std::atomic<float>, routeCount> panelSource {}, panelOutput {};
    /** The raw (jaw, tongue) pair before the vowel pull. */
    std::atomic<float> rawJaw { 0.5f }, rawTongue { 0.5f };
};
} // namespace glimmerkey::voice
