#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
/** Reads the colour of one screen pixel at a point in physical pixels; false when it cannot (no
    display, a point off the screen). The eyedropper reads the screen through this seam so that
    tests can give it a known picture. */
using ScreenSampler = std::function<bool (juce::Point<int> physical, juce::Colour& colour)>;

/** The X server's root window: a 1 x 1 grab at the point, opaque. */
bool sampleX11Screen (juce::Point<int> physical, juce::Colour& colour);

/** A sampler over a picture standing for the screen (tests): pixel (x, y) of the image, false
    outside it. */
ScreenSampler pictureSampler (const juce::Image& screen);
} // namespace glimmerkey::pianoroll
