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
} // namespace glimmerkey::views::synthpaint
