#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;
class KeyboardMidiDialog;

/** The roll's "Computer Keyboard" panel: opened from the keyboard banner's press (and from the
    menus that offer it), a child of the roll that shows the roll's keyboard-MIDI switch, octave
    and held keys and changes them through its callbacks. */
namespace keyboardmidipanel
{
/** Closes the help overlay, then raises the open panel or creates and places one. */
void open (const RollContext& context);
/** The panel open now (null: none). */
KeyboardMidiDialog* openPanel (const RollContext& context);

/** Binds the banner's press slot. */
void registerPanel (RollRegistries& registries);
} // namespace keyboardmidipanel
} // namespace glimmerkey::pianoroll
