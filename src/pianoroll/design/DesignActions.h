#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct DesignState;

/** What the Design panel's controls do to the roll, the theme store and the preferences. */
namespace designactions
{
DesignState& designOf (const RollContext& context);

/** Shows the panel (its tab, slot and place as they were left). */
void open (const RollContext& context);
/** Hides it: the theme naming ends, the hex field goes unapplied, the eyedropper closes; Escape
    also scrolls the content back to the top. */
void close (const RollContext& context, bool resetScroll);
/** Selects a tab (clamped to 0..2); a new tab ends naming, drops the hex field, closes the
    eyedropper, deselects the slot and scrolls to the top. */
void setDesignTab (const RollContext& context, int tab);

/** Makes built-in theme `index` current: the theme's grid look is loaded, notes wearing the old
    theme's default colours take the new ones, and the window repaints. */
void chooseTheme (const RollContext& context, int index);
/** The grid look of the current theme and the themed icons, then a repaint of the whole window. */
void applyTheme (const RollContext& context);

/** "+ Save": starts typing a theme name. */
void startNaming (const RollContext& context);
/** Saves the current colours as a new theme file under the typed name ("My Theme" when blank). */
void commitThemeName (const RollContext& context);
/** A key while a name is typed: Escape, Return, Backspace or a printable ASCII character. */
void typeNameKey (const RollContext& context, const juce::KeyPress& key);

/** Selects custom colour slot k and loads its colour into the H/S/B bars. */
void selectSlot (const RollContext& context, int slot);
/** Writes a colour into the selected slot of the Custom theme (the current theme copied into it
    first when another is current); slot 6 also sets the playhead. Nothing without a slot. */
void setSelectedSlotColour (const RollContext& context, juce::Colour colour);
/** A colour picked off the screen for the selected slot: the slot takes it, and the H, S and B
    bars move to it (the next press on a bar starts from the picked colour). Nothing without a
    selected slot. */
void pickSlotColour (const RollContext& context, juce::Colour colour);

/** Opens the hex field over the hex box (nothing when one is open or no slot is selected). */
void openDesignHexField (const RollContext& context, juce::Rectangle<float> hexBox);
/** Applies (true) or drops (false) the hex field's text, then removes the field. */
void commitDesignHexField (const RollContext& context, bool apply);

/** Chooses a UI scale in percent (75..200): stored, the roll and the window follow; the scale in
    effect only repaints. */
void chooseUiScale (const RollContext& context, int percent);

/** The window's new size for a scale change from f0 to f, and its limits. */
struct ScaledSize
{
    int width = 0, height = 0, minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};
ScaledSize scaledWindowSize (int width, int height, float f, float f0);
} // namespace designactions
} // namespace glimmerkey::pianoroll
