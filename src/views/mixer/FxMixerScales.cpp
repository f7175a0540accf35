/*
 * Converts between decibels, linear levels, 0..1 positions, texts and sizes, and steps the meter.
 * Apart from Meter, which keeps its levels between ticks, the functions hold no state.
 */
#include "views/mixer/FxMixerScales.h"

#include <cmath>

namespace fx_mixer_scales
{
float gainPosition (float db) noexcept
{
    return juce::jlimit (0.0f, 1.0f, (db + 24.0f) / 30.0f);
}

// Position 0 is -24 dB, a gain of about 0.063, not silence; 0.5 is -9 dB.
float gainFromPosition (float position) noexcept
{
    return std::pow (10.0f, (30.0f * juce::jlimit (0.0f, 1.0f, position) - 24.0f) / 20.0f);
}

// -12 dB lands on meterAmber (48 / 66) and 0 dB on meterRed (60 / 66).
float meterPosition (float db) noexcept
{
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 66.0f);
}

float meterDb (float level) noexcept
{
    return level <= 0.0f ? -60.0f : juce::jmax (-60.0f, 20.0f * std::log10 (level));
}

juce::String dbText (float db, bool signedPlus)
{
    // A value that rounds to zero reads 0.0, never -0.0.
    const float shown = std::abs (db) < 0.05f ? 0.0f : db;
    return (signedPlus && shown >= 0.0f ? "+" : "") + juce::String (shown, 1) + " dB";
}

juce::String mixText (float mix)
{
    return juce::String (juce::roundToInt (mix * 100.0f)) + "%";
}

float knobAngle (float position) noexcept
{
    return position * 4.712f - 2.356f;
}

int visibleStripCount (const std::array<bool, 4>& occupied) noexcept
{
    int highest = -1;
    for (int i = 0; i < 4; ++i)
        if (occupied[(size_t) i])
            highest = i;
    // Nothing occupied gives one strip; slot 1 alone gives three.
    return juce::jmin (4, highest + 2);
}

int preferredHeight (int visibleStrips, float scale) noexcept
{
    return (int) ((44.0f * (float) visibleStrips + 277.0f) * scale);
}

void Meter::tick (float l, float r) noexcept
{
    // After a peak of 1.0, silence reads 0.86, then about 0.74.
    levelLeft = l > levelLeft ? l : 0.14f * l + 0.86f * levelLeft;
    levelRight = r > levelRight ? r : 0.14f * r + 0.86f * levelRight;
    peakLeft = l > peakLeft ? l : 0.995f * peakLeft;
    peakRight = r > peakRight ? r : 0.995f * peakRight;
    if (l >= 0.999f || r >= 0.999f)
        clipLatched = true;
}
} // namespace fx_mixer_scales
