#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct PerformPanelState;

namespace performpaint
{
/** The Perform tool's overlay: the take's path and band, the banner, the options button, the
    pointer's row with its pitch label and, when open, the options panel. */
juce::Rectangle<int> paintOverlay (const RollPaintContext& c, const PerformPanelState& panel);
} // namespace performpaint
} // namespace glimmerkey::pianoroll
