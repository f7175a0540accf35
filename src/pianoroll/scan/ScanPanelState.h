#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The scan panel's own state (its list scroll, body scroll and lock are the roll's
    `panels.scanPanel`, which the wheel steps read). */
struct ScanPanelState
{
    juce::Point<float> offset; ///< the user's displacement from the panel's home place
    bool collapsed = false;    ///< only the header shows
    bool traceEnabled = false;
    bool advancedOpen = false; ///< LOOK's "Advanced detail" group
    float traceSmoothing = 0.09f, traceQuantize = 0.22f;
    /** The tip the last pointer move over the panel showed, and when it is due: a move to another
        control with the same texts keeps them. */
    juce::String lastTip;
    double lastTipDue = 0.0;
    bool lastTipShown = false;
    /** Set once the panel's own behaviours are bound to the roll's hooks. */
    bool hooksBound = false;
};
} // namespace glimmerkey::pianoroll
