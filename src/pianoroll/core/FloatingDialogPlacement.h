#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace glimmerkey::pianoroll
{
/** Where a floating dialog of the roll must move to stay inside the roll: below the header and
    left of the side buttons (`room`, the roll's size less the side-button strip). Nothing when it
    already fits where it is, or when it is larger than the room (it is left alone then). */
std::optional<juce::Point<int>> keepDialogInside (juce::Rectangle<int> dialog, juce::Rectangle<int> room) noexcept;

/** Where a child of a roll of `rollSize` must move: only the roll's floating dialogs (they mark
    themselves) are kept below the header (`headerHeight`) and left of the side buttons, whose
    strip grows with `uiScale`; panels docked in the roll are left where they are. */
std::optional<juce::Point<int>> placeFloatingDialog (const juce::Component& child, juce::Point<int> rollSize, int headerHeight,
                                                     float uiScale);

/** Fits a dialog inside `room` (its parent's coordinates): moved in where it sticks out and,
    when it is larger than the room, shown smaller as a whole (scaled down, its controls and text
    with it, so every button stays on screen and works) instead of cut by the window's edge. A
    dialog that fits again is shown at its own size. Its bounds stay its own size; what it covers
    is getBoundsInParent. */
void fitDialogInside (juce::Component& dialog, juce::Rectangle<int> room);

/** Keeps the roll's floating dialogs inside it whenever a child's bounds change or the roll is
    resized (see placeFloatingDialog), and fits every dialog of the roll (markRollDialog) inside
    it (fitDialogInside); the move it makes itself does not come back to it. */
class FloatingDialogKeeper
{
public:
    void keep (juce::Component* child, juce::Point<int> rollSize, int headerHeight, float uiScale);

private:
    bool moving = false;
};
} // namespace glimmerkey::pianoroll
