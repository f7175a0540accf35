#pragma once

#include "windows/oscilloscope/ScopeRings.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::windows
{
/** The XY view of a visualizer panel: channel 0 against channel 1 over the last 30 ms as a
    Lissajous figure normalised to its peak, the right channel taken Offset later, with a
    persistence trail and a glow. */
struct XyView
{
    float offsetMs = 0.0f;  ///< 0..10
    float persist = 0.0f;   ///< 0..0.98
    float glow = 0.0f;      ///< 0..4
    float gain = 1.0f;
    juce::Path figure;      ///< in normalised units
    int frameCounter = 0, drawnFrame = -1;
    juce::Image image;

    /** Rebuilds the figure; returns whether the panel must repaint (the trail has not faded). */
    bool step (const ScopeRings& rings, double sampleRate);
    /** How many frames a trail lasts at the current Persist. */
    int trailFrames() const;
    /** Sets slider 0 (Offset), 1 (Persist) or 2 (Glow) from a fraction of its track. */
    void setParameter (int slider, float fraction);
    float parameterFraction (int slider) const;
    juce::String parameterText (int slider) const;

    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour trace, float displayScale);
    void drawFigure (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour trace) const;

    juce::String infoRight() const;
};
} // namespace glimmerkey::windows
