#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** A control that slides out and back (the flip pair, the gear flyout): 180 ms ease-out, closed
    150 ms after the pointer left it. */
struct SlideOut
{
    bool open = false;
    bool leavePending = false;
    double leaveMs = 0.0;
    float value = 0.0f;
    float startValue = 0.0f;
    float target = 0.0f;
    double startMs = 0.0;
};

/** The quick action bar along the grid's right edge (its collapsed flag is the panels'
    quickBarCollapsed, loaded from the preference). */
struct RollQuickBarState
{
    int hoveredButton = -1;
    float opacity = 0.5f; ///< 1 while an action button is hovered
    bool chevronHovered = false;
    bool flipVertical = false; ///< the main flip button flips vertically
    SlideOut flipPair;
    SlideOut gear;
    int gearRow = -1;
    bool gearHovered = false; ///< the pointer is inside the gear
};
} // namespace glimmerkey::pianoroll
