#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** Where a pop-up menu opened at a point of the screen goes so that it never lies under that
    point and stays inside the window it opens over. The framework puts a menu aimed at a point's
    1 x 1 area with its left edge on the point and, when the menu is taller than the room above
    and below, slides it over the point: the pointer there lights an item (and opens its
    sub-menu) before the user moves. It keeps the menu inside the display, not the window: at a
    large UI scale a long menu ran far past the foot of a plug-in's window. */
namespace menuBesidePoint
{
/** Options for `menu` beside `at` (screen pixels), `gap` pixels clear of it, over `target` when
    given (its scale and window). With a target the menu lies inside the target's window, on the
    side of the point towards the window's wider half when it has room there: its rows are made
    shorter (down to a readable least) when the whole menu is taller than the window. Without
    one, it grows towards the wider half of the display. */
juce::PopupMenu::Options options (const juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap);

/** The size the framework gives `menu`'s window in one column, in the menu's own pixels, with
    its rows `itemHeight` tall (0: the height the look and feel gives them). */
juce::Point<int> menuSize (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int itemHeight = 0);

/** Rows shorter than this are no longer read at a glance: a menu keeps them, past the window's
    foot if it must. */
inline constexpr int leastItemHeight = 14;
} // namespace menuBesidePoint
} // namespace glimmerkey::pianoroll
