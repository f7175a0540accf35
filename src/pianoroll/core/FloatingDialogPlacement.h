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

/** Keeps the roll's floating dialogs inside it whenever a child's bounds change or the roll is
    resized (see placeFloatingDialog); the move it makes itself does not come back to it. */
class FloatingDialogKeeper
{
public:
    void keep (juce::Component* child, juce::Point<int> rollSize, int headerHeight, float uiScale);

private:
    bool moving = false;
};
} // namespace glimmerkey::pianoroll
