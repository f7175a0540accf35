#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace glimmerkey::uikit
{
/** The room a host window leaves for `component`'s window, in the component's coordinates: a
    rectangle at (0, 0), or an empty one when there is no host window, no native window, or less
    than 50 logical pixels of room in either direction. Message thread. */
juce::Rectangle<int> hostWindowGeometry (juce::Component& component);

/** The maths of hostWindowGeometry: `room` in the window system's pixels (none: no host window),
    divided by `platformScale` and floored, then taken from `top`'s coordinates into
    `component`'s. */
juce::Rectangle<int> hostRoomInComponent (std::optional<juce::Point<int>> room, double platformScale,
                                          juce::Component& top, juce::Component& component);

/** A rectangle as the reports write it: x,y widthxheight. */
juce::String formatRect (juce::Rectangle<int> r);
} // namespace glimmerkey::uikit
