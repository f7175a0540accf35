#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** Where a long pop-up menu of the roll (the note menu) goes so that it lies inside the window
    it opens over. The framework keeps a menu inside the screen only: at a large UI scale the note
    menu ran far past the window's foot (and scrolled) while shorter menus stayed inside. A menu
    taller than the window is given as many columns as it needs to fit it, and is moved up or down
    to lie inside it, beside the point as menuBesidePoint places it. */
namespace menuInsideWindow
{
/** Options for `menu` opened beside `at` (screen pixels), `gap` clear of it, over `target`
    (whose window holds it); inserts the column breaks the menu needs. Without a target, the
    options of menuBesidePoint. */
juce::PopupMenu::Options options (juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap);

/** The height the framework gives `menu`'s tallest column with `options`, its border included
    (screen pixels). */
int shownHeight (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::LookAndFeel& lookAndFeel);
} // namespace menuInsideWindow
} // namespace glimmerkey::pianoroll
