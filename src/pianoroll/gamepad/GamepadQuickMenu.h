#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The quick note-action menu a game controller opens over the selected notes (Y, or the end of
    a trigger box): delete, copy, ghost, simplify the pitch points, join. */
namespace gamepadmenu
{
enum Item
{
    deleteNotes = 1,
    copyNotes = 2,
    ghostNotes = 3,
    simplifyPitch = 4,
    joinNotes = 5
};

/** The menu for the current selection; empty when no note is selected. */
juce::PopupMenu build (const RollContext& context);
/** Runs a chosen item (0, a dismissed menu, does nothing). */
void run (const RollContext& context, int item);
/** Shows the menu at the gamepad cursor, asynchronously; nothing without a selection. */
void show (const RollContext& context);
} // namespace gamepadmenu
} // namespace glimmerkey::pianoroll
