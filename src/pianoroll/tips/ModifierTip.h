#pragma once

#include "pianoroll/core/RollTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;

/** The small callout beside the pointer that tells what the held modifier keys will do: during a
    Cut drag which part a release deletes (at once), elsewhere that the box-select modifier turns a
    drag into a selection (after 450 ms). */
struct ModifierTipState
{
    juce::String line1, line2;
    bool warning = false;
    juce::Point<float> mouse;
    double showAtMs = 0.0;
    bool painted = false;
    juce::Rectangle<int> paintedBounds;
    bool hooksBound = false;
    int polledKeys = -1; ///< Shift, Ctrl and Alt as the last poll saw them; -1 not polled
};

/** The tip's lines for the held keys and the pointer (no tip: both empty). */
void updateModifierTip (const RollContext& context, juce::ModifierKeys held);
/** The same with the tip placed from `pointer`: a drag's steps, where the hover does not follow. */
void updateModifierTipAt (const RollContext& context, juce::ModifierKeys held, juce::Point<float> pointer);
void clearModifierTip (const RollContext& context);
/** The roll timer's poll of the held keys while it runs and the pointer is over the roll: a
    change of Shift, Ctrl or Alt updates the tip, a tip whose wait is over is drawn (the timer
    runs until it is), and the tip goes once the pointer has left and no cut drag runs. */
TickResult pollModifierTipKeys (const RollContext& context);
/** The window's word that Shift, Ctrl or Alt changed: the tip follows at once and, when it has
    its wait ahead of it, a resting timer starts so the poll draws it; the poll lets the timer rest
    again once it is drawn. */
void modifierTipKeysChanged (const RollContext& context, juce::ModifierKeys held);
/** The box beside the pointer: to its right, flipped left near the right edge, above it near the
    bottom, never above 2 px. */
juce::Rectangle<float> modifierTipBounds (const ModifierTipState& tip, float rollWidth, float rollHeight, float uiScale);
juce::Rectangle<int> drawModifierTip (const RollPaintContext& context, ModifierTipState& tip);
/** Fills the roll's hooks (the drag and key handling call them) once the roll runs. */
void bindModifierTipHooks (const RollContext& context);
} // namespace glimmerkey::pianoroll
