/*
 * Does the channel arithmetic behind the painters' colours and places thin lines on whole device
 * pixels. The colour functions take a colour apart, work in floats and go back to bytes: red,
 * green and blue are clamped and cut off, alpha is rounded. The line functions treat a scale below
 * 1 as 1, so a line is never positioned on a grid coarser than the logical one.
 */
#include "pianoroll/paint/PaintColours.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
juce::uint8 channel (float v) noexcept
{
    return (juce::uint8) juce::jlimit (0.0f, 255.0f, v);
}

juce::uint8 alphaByte (float alpha) noexcept
{
    // Written as a negation so that NaN also ends up transparent instead of reaching the rounding.
    if (! (alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}
} // namespace

juce::Colour at (juce::Colour colour, float alpha) noexcept
{
    return juce::Colour (colour.getRed(), colour.getGreen(), colour.getBlue(), alphaByte (alpha));
}

juce::Colour alphaTimes (juce::Colour colour, float factor) noexcept
{
    // An infinite or NaN factor gives a fully transparent colour, since the rounding below needs a
    // finite value.
    const float a = (float) colour.getAlpha() * (std::isfinite (factor) ? juce::jmax (0.0f, factor) : 0.0f);
    return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (a)));
}

juce::Colour lighten (juce::Colour colour, float f) noexcept
{
    const auto l = [f] (juce::uint8 c) { return channel (255.0f - (255.0f - (float) c) * f); };
    return juce::Colour (l (colour.getRed()), l (colour.getGreen()), l (colour.getBlue()), colour.getAlpha());
}

juce::Colour darken (juce::Colour colour, float f) noexcept
{
    const auto d = [f] (juce::uint8 c) { return channel ((float) c * f); };
    return juce::Colour (d (colour.getRed()), d (colour.getGreen()), d (colour.getBlue()), colour.getAlpha());
}

float brightnessOf (juce::Colour colour) noexcept
{
    return (float) juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue()) / 255.0f;
}

float perceivedBrightness (juce::Colour colour) noexcept
{
    const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

float crispLineX (float x, float scale, float devicePixels) noexcept
{
    const float d = juce::jmax (1.0f, scale);
    // Takes the centre of the unit column x falls in, steps back half the line's width and rounds
    // in device pixels. For x 10.3, scale 1.5 and one pixel: 15.75 - 0.5 = 15.25, rounded to 15,
    // returned as 10.0.
    return std::round ((std::floor (x) + 0.5f) * d - devicePixels * 0.5f) / d;
}

void fillCrispVerticalLine (juce::Graphics& g, float x, float top, float bottom, float scale, float devicePixels)
{
    const float d = juce::jmax (1.0f, scale);
    if (bottom > top)
        g.fillRect (juce::Rectangle<float> (crispLineX (x, d, devicePixels), top, devicePixels / d, bottom - top));
}

float physicalScaleOf (const juce::Graphics& g) noexcept
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    return std::isfinite (s) ? juce::jmax (1.0f, s) : 1.0f;
}
} // namespace glimmerkey::pianoroll
