#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::test
{
/** Hands the framework's window embedding inside `root` the window system's report that the
    embedded plug-in window changed size, as if it had just been read from the display: the
    embedding answers it by posting a call into itself. What a plug-in resizing its own window
    brings about, without waiting on the display for the report. False when nothing inside
    `root` embeds a plug-in window yet (or there is no X display). */
bool reportEmbeddedWindowResized (juce::Component& root);
} // namespace glimmerkey::test
