#pragma once

#include "pianoroll/core/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A left press with Ctrl, Shift and Alt held, anywhere (even over a modal): the paint probe's
    report about the press point is written with CRLF line ends to "paint_probe.txt" in the
    documents folder, copied to the clipboard and announced by a toast. */
bool pressPaintProbe (const RollContext& context, const RollPress& press);

/** What the window shows at a point of the roll (the probe's sections [2] and [3]): every visible
    component of the roll's top-level component whose bounds hold the point, in paint order and
    nested by depth, with its class, name, bounds, opacity, alpha, whether clicks pass through and
    the pixel it draws there alone; the component getComponentAt finds; the composed pixel. */
juce::String describeComponentsAt (juce::Component& roll, juce::Point<int> point);
} // namespace glimmerkey::pianoroll
