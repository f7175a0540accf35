/*
 * Turns tap times and typed text into BPM values; tap results are clamped to the header's range,
 * while typed ones are only parsed and typedTempoAccepted judges them separately.
 */
#include "editor/header/TapTempo.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
double TapTempo::tap (double nowMs)
{
    if (! taps.empty() && nowMs - taps.back() > 2000.0)
        taps.clear();
    taps.push_back (nowMs);
    if (taps.size() >= 10)
        taps.erase (taps.begin());
    if (taps.size() < 2)
        return 0.0;
    // The intervals between the first and last tap add up to their distance: taps at 0, 510 and
    // 1000 ms give a mean of 500 ms, or 120 BPM.
    const double mean = (taps.back() - taps.front()) / (double) (taps.size() - 1);
    if (! (mean > 0.0))
        return 0.0; // two taps stamped alike carry no tempo
    return clampHeaderTempo (std::round (600000.0 / mean) / 10.0);
}

double parseTypedTempo (const char* text)
{
    if (text == nullptr)
        return 0.0;
    // JUCE reads the leading decimal number whatever the C locale says ("abc" gives 0).
    const double value = platform::CheckedNumbers::doubleValue (juce::String::fromUTF8 (text).trim());
    return std::isfinite (value) ? value : 0.0;
}

bool typedTempoAccepted (double bpm) noexcept
{
    return bpm >= 20.0 && bpm <= 999.0;
}

double clampHeaderTempo (double bpm) noexcept
{
    // std::clamp would let NaN through; infinity also ends up at 120, not at 999.
    if (! std::isfinite (bpm))
        return 120.0;
    return std::clamp (bpm, 20.0, 999.0);
}
} // namespace glimmerkey::editor
