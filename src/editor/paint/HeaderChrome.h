#pragma once

#include "editor/paint/PaintScene.h"

namespace glimmerkey::editor
{
/** The window's background and header band, the soft shadows under the header controls and the
    transport box: the passes drawn under the views. */
struct HeaderChrome
{
    /** The window's fill: the toolbar colour with each of red, green and blue times 0.952381. */
    static juce::Colour windowFill (juce::Colour toolbar);
    /** The header gradient's ends made from the top-bar colour. */
    static juce::Colour bandTop (juce::Colour topBar);
    static juce::Colour bandBottom (juce::Colour topBar);

    static juce::Rectangle<int> paintBackground (juce::Graphics& g, PaintScene& scene);
    static juce::Rectangle<int> paintHeaderBand (juce::Graphics& g, PaintScene& scene);
    static juce::Rectangle<int> paintControlShadows (juce::Graphics& g, PaintScene& scene);
    static juce::Rectangle<int> paintTransportBox (juce::Graphics& g, PaintScene& scene);

    /** Fills the header gradient over `area` (the band, and the status chip's backing). */
    static void fillBand (juce::Graphics& g, juce::Colour topBar, int bandHeight, juce::Rectangle<float> area);
};
} // namespace glimmerkey::editor
