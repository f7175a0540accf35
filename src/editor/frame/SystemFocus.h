#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Where the desktop's keyboard focus is, seen from one window of the app. */
enum class SystemFocus
{
    inWindow,    ///< the window or a window inside it
    nowhere,     ///< no window at all (the root window, or none): it fell off a window that closed
    aroundWindow, ///< a window that holds this one (a host's window the plug-in's is embedded in), or that
                  ///< window's input-only key window (where a host keeps the keys of its own controls)
    elsewhere,   ///< another window (another application's, or another of the app's)
    unknown      ///< no X display to ask
};

/** Asks the display where its keyboard focus is, for the window of `peer`. Message thread only. */
SystemFocus systemFocusFor (juce::ComponentPeer& peer);
} // namespace glimmerkey::editor
