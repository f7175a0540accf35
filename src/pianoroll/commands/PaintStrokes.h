#pragma once

#include "pianoroll/core/RollGestureKind.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

inline constexpr RollGestureKind ghostPaintKind { "ghostPaint" };
inline constexpr RollGestureKind erasePaintKind { "erasePaint" };

/** The right button's strokes over notes, each one undo step: a right double press starts ghost
    painting (every note the stroke crosses, with its stacked twins, is ghosted - or unghosted when
    the first one painted was ghosted), and a right drag erases every note it crosses (from empty
    grid at once, from a note once the pointer has left it by more than 4 px, taking that note;
    so too for a note waiting for a quick-delete tap). */
namespace paintstrokes
{
/** The right double press below the header and right of the keys: starts a ghost stroke there.
    Not right after a right press that cleared a selection. */
bool pressGhostPaint (const RollContext& context, const RollPress& press);

/** Lets a right drag that starts on empty grid erase (the right press that cleared the selection
    calls it). */
void armEraser (const RollContext& context);

/** Starts the erase drag at a press: `firstNote` (-1 none) is erased at once, the notes the
    pointer then crosses while the button is held go too, all in one undo step that Escape takes
    back; the eraser cursor shows. */
void beginEraseDrag (const RollContext& context, int firstNote, juce::Point<float> from);

/** Binds the "ghostPaint" press candidate, the "erasePaint" drag step, the "quickDeleteHold" timer
    step (a quick-delete press held 250 ms opens the note's menu at once) and the gesture kinds. */
void registerPaintStrokes (RollRegistries& registries);
} // namespace paintstrokes
} // namespace glimmerkey::pianoroll
