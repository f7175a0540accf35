#pragma once

#include <juce_graphics/juce_graphics.h>

#include <limits>

namespace glimmerkey::pianoroll
{
struct HoverTip;
struct RollContext;
struct RollPaintContext;

/** The tip box a control of the roll's chrome shows 500 ms after the pointer came to rest on it:
    a title, a wrapped body and an amber footnote. The same three texts again only move its anchor,
    so moving between two controls that say the same neither restarts the wait nor flickers. */
void setHeaderTip (const RollContext& context, juce::Rectangle<float> anchor, const juce::String& title, const juce::String& body,
                   const juce::String& footnote);
/** Where the box goes for a roll of that size: right-aligned with the anchor, 8 above it, or
    where the tip's caller placed it (above that place when it would leave the bottom); moved
    below the anchor when it would leave the top, kept 4 px inside the sides. */
juce::Rectangle<float> headerTipBounds (const HoverTip& tip, float rollWidth, float uiScale,
                                        float rollHeight = std::numeric_limits<float>::max());
/** Draws the tip once its time has come (and marks it shown); nothing before. */
juce::Rectangle<int> drawHeaderTip (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
