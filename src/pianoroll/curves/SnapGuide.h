#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;

/** Where a click of the Point or Cut tool would land: a line down the grid at the beat the click
    snaps to, with a mark at the pitch it takes. */
struct SnapGuideState
{
    bool visible = false;
    float x = 0.0f, y = 0.0f;
};

namespace snapguide
{
/** Point tool: Ctrl shows the guide on the snapped beat (the pointer's pitch), Alt on the
    pointer's beat and the centre of its row (Ctrl and Alt: both snapped). Cut tool: shown on
    the snapped beat, or at the pointer with Alt, where it hides unless Shift puts it on the
    row's centre. Every other tool hides it. Never claims the move. */
bool hover (const RollContext& context, const RollPress& move);
/** Hides the guide (the pointer left the roll). */
void hide (const RollContext& context);
juce::Rectangle<int> paint (const RollPaintContext& c, const SnapGuideState& guide);
} // namespace snapguide
} // namespace glimmerkey::pianoroll
