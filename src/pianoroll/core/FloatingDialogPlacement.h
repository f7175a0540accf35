#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace glimmerkey::pianoroll
{
/** Where a floating dialog of the roll must move to stay inside the roll: below the header and
    left of the side buttons (`room`, the roll's size less the side-button strip). Nothing when it
    already fits where it is, or when it is larger than the room (it is left alone then). */
std::optional<juce::Point<int>> keepDialogInside (juce::Rectangle<int> dialog, juce::Rectangle<int> room) noexcept;
} // namespace glimmerkey::pianoroll
