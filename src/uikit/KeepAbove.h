#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** Keeps the top-level window `window` above other windows, or lets it go back among them.
    On X11 JUCE cannot change this on a live window: `Component::setAlwaysOnTop` takes the window
    off the desktop and makes a new one, which destroys every native window inside it - a hosted
    plug-in's editor goes blank. Here a window already on the desktop keeps its native window and
    asks the window manager instead; a window not on the desktop yet just takes the flag with it.
    Message thread. */
void setKeptAbove (juce::Component& window, bool above);

/** Whether `window` was last asked to stay above the others (by `setKeptAbove`, or its own flag
    when it never was). */
bool isKeptAbove (const juce::Component& window);
} // namespace glimmerkey::uikit
