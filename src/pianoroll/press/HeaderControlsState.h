#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** What the side buttons and the header bar's controls hand on to parts of the roll that bind
    themselves here, and how their menu is shown (a test catches it). A hook left empty makes its
    control do nothing but take the press. */
struct HeaderControlsState
{
    /** The groove pill: opens the groove dialog. */
    std::function<void (const RollContext&)> openGrooveDialog;
    /** The grid-settings button: opens the grid settings menu under it. */
    std::function<void (const RollContext&, juce::Rectangle<float> button)> openGridSettingsMenu;
    /** A press inside the open sketch-states panel; true when the panel took it. */
    std::function<bool (const RollContext&, const RollPress&)> statesPanelPress;
    /** The "?" button: shows or hides the help card. */
    std::function<void (const RollContext&)> toggleHelpCard;

    using MenuPresenter = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)>;
    /** Shows the snapping menu; empty: shown asynchronously as usual. */
    MenuPresenter present;
};
} // namespace glimmerkey::pianoroll
