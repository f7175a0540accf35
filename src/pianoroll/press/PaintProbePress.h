#pragma once

#include "pianoroll/press/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A left press with Ctrl, Shift and Alt held, anywhere (even over a modal): the paint probe's
    report about the press point is written with CRLF line ends to "paint_probe.txt" in the
    documents folder, copied to the clipboard and announced by a toast. */
bool pressPaintProbe (const RollContext& context, const RollPress& press);

/** What a window shows at a point of `root`: the components under it, deepest last, and the
    pixel the whole window composes there (the paint probe's second section). */
juce::String describeComponentsAt (juce::Component& root, juce::Point<int> point);
} // namespace glimmerkey::pianoroll
