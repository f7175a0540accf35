#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The saved-themes menu: one item per saved theme (ids 1..N, with a strip of its colours, ticked
    when `store`'s Custom theme shows it), then a "Delete" submenu (ids 1001 + index). */
juce::PopupMenu savedThemeMenu (const prefs::ThemeStore& store);
/** Applies (1..N) or deletes (1001 + index) a saved theme; other answers change nothing. */
void runSavedThemeMenu (const RollContext& context, int chosen);
/** Shows the menu under a button of the Design panel (nothing while no theme is saved). */
void showSavedThemeMenu (const RollContext& context, juce::Rectangle<int> buttonOnScreen);
} // namespace glimmerkey::pianoroll
