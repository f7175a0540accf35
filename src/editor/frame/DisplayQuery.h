#pragma once

#include "editor/layout/DisplayGeometry.h"

#include <optional>

namespace glimmerkey::editor
{
/** The displays as the window's sizing maths sees them: the system's, or a list a test put in
    place (an empty list, a zero-size display, a small laptop screen). */
struct DisplayQuery
{
    /** The displays now, in logical pixels; empty when the system reports none or no windowing
        system is running. */
    static DisplayList current();
    /** Where the mouse pointer is on the screen; nothing without a windowing system. */
    static std::optional<juce::Point<int>> mousePosition();
    /** Whether windows can be shown at all (an X display to connect to). */
    static bool windowingAvailable();

    /** Replaces the system's displays until reset with an empty optional (tests). */
    static void overrideForTesting (std::optional<DisplayList> displays);
};
} // namespace glimmerkey::editor
