#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct LanesState;

/** The free strip of the EXPRESSION panel's header, where the plug-in window places a control of
    its own: kept as a folder state and told to `onLaneStripArea` whenever it moves or changes
    size (the panel lays it out on every paint). */
struct ExpressionPanelAreas
{
    juce::Rectangle<int> laneStrip;
    std::function<void (juce::Rectangle<int>)> onLaneStripArea;
};

/** Clears every hit area the panel lays out (before each panel paint): a control the layout skips
    this time takes no press with last time's rectangle. */
void resetExpressionHitAreas (LanesState& lanes);
void resetExpressionHitAreas (const RollContext& context);
/** Stores the header's free strip; tells `onLaneStripArea` only when it moved or changed size. */
void setLaneStripArea (ExpressionPanelAreas& areas, juce::Rectangle<int> strip);
void setLaneStripArea (const RollContext& context, juce::Rectangle<int> strip);
} // namespace glimmerkey::pianoroll
