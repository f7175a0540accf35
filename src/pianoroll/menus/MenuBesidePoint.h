#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** Where a pop-up menu opened at a point of the screen goes so that it never lies under that
    point. The framework puts a menu aimed at a point's 1 x 1 area with its left edge on the point
    and, when the menu is taller than the room above and below, slides it over the point: the
    pointer there lights an item (and opens its sub-menu) before the user moves. */
namespace menuBesidePoint
{
/** Options for a menu that grows from `at` (screen pixels) towards the wider half of its display,
    `gap` pixels clear of it, over `target` when given (its scale and window). */
juce::PopupMenu::Options options (juce::Point<int> at, juce::Component* target, int gap);
} // namespace menuBesidePoint
} // namespace glimmerkey::pianoroll
