#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the EXPRESSION panel lays out on every paint, as a folder state: the rectangles its
    presses read, and the free strip of its header where the plug-in window places a control of its
    own (told through `onLaneStripArea` whenever the strip moves). */
struct ExpressionPanelAreas
{
    std::vector<juce::Rectangle<float>> laneTabs;
    std::vector<int> laneTabIds;
    juce::Rectangle<float> addLaneButton, laneArea, header;

    juce::Rectangle<int> laneStrip;
    std::function<void (juce::Rectangle<int>)> onLaneStripArea;
};

/** Clears every hit area of the panel (at construction and before each panel paint). */
void resetExpressionHitAreas (const RollContext& context);
/** Stores the header's free strip; tells `onLaneStripArea` only when it moved or changed size. */
void setLaneStripArea (const RollContext& context, juce::Rectangle<int> strip);
} // namespace glimmerkey::pianoroll
