/*
 * Converts lane values and velocities to pixel rows and back, with y growing downwards; the 0.1
 * offset and 1.1 span appear in both directions and must change together, or a dragged point
 * leaves the pointer.
 */
#include "pianoroll/lanes/LaneValueMapping.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
float expressionValueToY (double value, const juce::Rectangle<float>& lane) noexcept
{
    const double y = lane.getY(), h = lane.getHeight();
    const double v = std::isfinite (value) ? value : 0.0;
    // In a lane 110 pixels high with its top at 0, value 0 lands at y 100 and value 1 at y 0.
    const float f = (float) juce::jlimit (0.0, 1.0, (v + 0.1) / 1.1);
    return (float) (y + h - (double) f * h);
}

double expressionValueAtY (float y, const juce::Rectangle<float>& lane) noexcept
{
    const double h = lane.getHeight();
    if (! (h > 0.0) || ! std::isfinite (y))
        return 0.0;
    return juce::jlimit (0.0, 1.0, (h + (double) lane.getY() - (double) y) / h * 1.1 - 0.1);
}

float expressionValueHeight (double value, const juce::Rectangle<float>& lane) noexcept
{
    return (float) ((double) lane.getHeight() * value / 1.1);
}

double expressionValueDeltaForPixels (float pixels, const juce::Rectangle<float>& lane) noexcept
{
    const double h = lane.getHeight();
    return h > 0.0 ? (double) pixels * 1.1 / h : 0.0;
}

float velocityToY (int velocity, const juce::Rectangle<float>& lane) noexcept
{
    const float v = (float) juce::jlimit (1, 127, velocity);
    return lane.getY() + lane.getHeight() - lane.getHeight() * ((v - 1.0f) / 126.0f);
}

int velocityAtY (float y, const juce::Rectangle<float>& lane) noexcept
{
    const double h = lane.getHeight();
    if (! (h > 0.0) || ! std::isfinite (y))
        return 1;
    const double v = ((double) lane.getY() + h - (double) y) / h * 126.0 + 1.0;
    // The inner limit comes before the rounding, so a pointer far outside a very low lane cannot
    // overflow the integer conversion.
    return juce::jlimit (1, 127, (int) std::lround (juce::jlimit (-1000.0, 1000.0, v)));
}

double laneValueSnapStep (float laneHeight) noexcept
{
    return laneHeight >= 300.0f ? 0.05 : laneHeight >= 180.0f ? 0.1 : 0.25;
}
} // namespace glimmerkey::pianoroll
