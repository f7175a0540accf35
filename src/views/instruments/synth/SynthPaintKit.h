#pragma once

#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"

namespace glimmerkey::views::synthpaint
{
/** The panel's condensed semibold font at a design height. */
inline juce::Font condensed (float size) { return scaleFontForUi (uikit::uiCondensedFontSemiBold (size)); }

inline void disc (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}
/** A disc of `diameter` outlined in `outline` (`thickness` wide, centred on its edge), drawn as
    two fills: a stroked ellipse costs the software renderer an outline path per call, and the
    panel draws dozens of these dots per frame. */
inline void outlinedDisc (juce::Graphics& g, juce::Point<float> centre, float diameter, float thickness, juce::Colour fill, juce::Colour outline)
{
    g.setColour (outline);
    disc (g, centre, diameter + thickness);
    g.setColour (fill);
    disc (g, centre, diameter - thickness);
}

/** A note's live dot: white inside a ring of `colour` (diameter 5.2, 1 wide). */
inline void noteDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    outlinedDisc (g, centre, 5.2f, 1.0f, juce::Colours::white, colour);
}
} // namespace glimmerkey::views::synthpaint
