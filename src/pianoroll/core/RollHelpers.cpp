/*
 * Small stateless conversions for the roll's controls and labels; dragGainCurve and
 * noteThicknessToSlider undo each other between 0..1 and 0.02..2.0.
 */
#include "pianoroll/core/RollHelpers.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
double dragGainCurve (double x) noexcept
{
    // Written as a negation so that NaN also gives the resting gain.
    if (! (x >= 0.0))
        return 0.02;
    x = juce::jmin (x, 1.0);
    return 0.02 + 1.98 * x * x;
}

juce::String spectrogramColourMapName (int index)
{
    static const char* const names[] = { "Inferno", "Ice", "Viridis", "Mono", "Green" };
    return names[juce::jlimit (0, 4, index)];
}

void clampHandleOffsets (model::AutomationPoint& p) noexcept
{
    const double v = p.value;
    // Offsets are relative to the value: at 0.3 they may run from -0.3 to 0.7.
    p.handleInY = juce::jlimit (-v, 1.0 - v, p.handleInY);
    p.handleOutY = juce::jlimit (-v, 1.0 - v, p.handleOutY);
}

juce::String percentText (double fraction)
{
    if (fraction < 0.1)
        return juce::String (fraction * 100.0, 1) + "%";
    return juce::String (juce::roundToInt (fraction * 100.0)) + "%";
}

double noteThicknessToSlider (double thickness) noexcept
{
    // A thickness of 0.515 gives sqrt (0.25) = 0.5.
    return std::sqrt (juce::jlimit (0.0, 1.0, (thickness - 0.02) / 1.98));
}
} // namespace glimmerkey::pianoroll
