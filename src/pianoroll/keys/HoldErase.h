#pragma once

#include "pianoroll/core/RollGestureKind.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;
struct RollPress;

/** Hold-to-erase: while the key bound to "holdErase" is held the pointer is an eraser - a press
    and drag deletes every note it touches, and with the "holdEraseHover" preference so does a
    plain move. Everything one hold erases is one undo step. */
namespace holderase
{
inline constexpr RollGestureKind holdEraseKind { "holdErase" };

/** The key row: starts the mode (not while a modal or the help is open); always takes the key. */
bool keyRow (const RollContext& context, const juce::KeyPress& key);
/** Whether the mode is on and its key still physically down; ends the mode when the key is up
    or a modal opened meanwhile. */
bool isKeyDown (const RollContext& context);
/** Leaves the mode: the tool's cursor comes back. The hold's undo step is closed. */
void end (const RollContext& context);
/** Inside the note grid. */
bool canEraseAt (const RollContext& context, float x, float y);
/** Deletes the note under a point (short notes are hit within 4 px); true when one went. */
bool eraseNoteAt (const RollContext& context, float x, float y);
/** Deletes the notes along the pointer's path from the last erase point (3 px steps, at most 400). */
bool eraseAlongPath (const RollContext& context, float x, float y);

/** The key row, the press, the hover and the key-up check. */
void registerHoldErase (RollRegistries& registries);
} // namespace holderase
} // namespace glimmerkey::pianoroll
