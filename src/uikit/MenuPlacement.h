#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** Where a pop-up menu goes so that it stays inside the window it opens over, at any UI scale.
    The framework keeps a menu inside the display, not the window: at a large UI scale a long
    menu ran far past the foot of a plug-in's window. Every menu of the app is shown with the
    options these give, aimed at a point (a right-click) or at a component (a button).

    A menu opened at a point never lies under that point: the framework puts a menu aimed at a
    point's 1 x 1 area with its left edge on the point and, when the menu is taller than the
    room above and below, slides it over the point, where the pointer lights an item (and opens
    its sub-menu) before the user moves. */
namespace menuPlacement
{
/** Options for `menu` beside `at` (screen pixels), `gap` pixels clear of it, over `target` when
    given (its scale and window). With a target the menu lies inside the target's window, on the
    side of the point towards the window's wider half when it has room there: its rows are made
    shorter (down to a readable least) when the whole menu, or one of its sub-menus, is taller
    than the window. Without
    one, it grows towards the wider half of the display. `base` carries the menu's other options
    (a least width, a look and feel's choices); its target and item height are replaced. */
juce::PopupMenu::Options besidePoint (const juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap,
                                      const juce::PopupMenu::Options& base = juce::PopupMenu::Options());

/** Options for `menu` below `screenArea` (a button's or a field's area, in screen pixels), left
    edges aligned, or above it when it has no room below in `target`'s window (first above when
    `base` prefers upwards): inside the window either way, its rows shortened as `besidePoint`
    does when the whole menu is taller than the window. Without a target, the framework's own
    placement below or above the area, inside the display. */
juce::PopupMenu::Options besideArea (const juce::PopupMenu& menu, juce::Rectangle<int> screenArea, juce::Component* target,
                                     const juce::PopupMenu::Options& base = juce::PopupMenu::Options());

/** `besideArea` aimed at the whole of `button`. */
juce::PopupMenu::Options besideComponent (const juce::PopupMenu& menu, juce::Component& button,
                                          const juce::PopupMenu::Options& base = juce::PopupMenu::Options());

/** Options for `box`'s drop-down list from `base` (what the box's look and feel asks for): below
    the box, or above it when it has no room below, inside the box's window, its rows shortened as
    `besideArea` does, measured with the look and feel the list is drawn with. Every look and
    feel of the app gives its boxes these (`MenuFitLookAndFeel`). */
juce::PopupMenu::Options forComboBox (juce::ComboBox& box, const juce::PopupMenu::Options& base);

/** A sub-menu goes beside its parent item within the display, not the window its menu opened
    over. A look and feel calls these for every menu window the framework opens
    (`MenuFitLookAndFeel`): `menuWindowOpening` with the window's options before it is placed,
    `keepSubMenuInWindow` once it is. A sub-menu past the edge of the window its menu opened over
    is moved, beside its parent item, inside it (its rows were chosen with the menu's, short enough
    for the tallest sub-menu to fit the window). */
void menuWindowOpening (const juce::PopupMenu::Options& options);
void keepSubMenuInWindow (juce::Component& menuWindow);

/** The size the framework gives `menu`'s window in one column, in the menu's own pixels, with
    its rows `itemHeight` tall (0: the height the look and feel gives them). */
juce::Point<int> menuSize (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int itemHeight = 0);

/** Rows shorter than this are no longer read at a glance: a menu keeps them, past the window's
    foot if it must. */
inline constexpr int leastItemHeight = 14;
} // namespace menuPlacement
} // namespace glimmerkey::uikit
