#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the views reach a hosted editor's own native window. Under X11 the framework embeds a
    plug-in's window into the component and gives no public handle to its children, so finding
    one is not possible here: the raise falls back to bringing the component to the front and
    focus is the component's own keyboard focus while this process is in front. */
namespace plugin_window
{
/** The plug-in's child window at the component's position; null where none can be found. */
void* findPluginChildWindow (juce::Component& component);
/** Brings the plug-in's window above its siblings; returns the window found (null: none). */
void* raisePluginChildWindow (juce::Component& component);
/** Whether the keyboard focus is inside the plug-in's window. */
bool isFocusInPluginWindow (juce::Component& component);

/** Whether a plug-in's editor is kept as a native child window rather than a child component:
    the "pluginHostingMode" preference decides (1 never, 2 always), else a list of synths known
    to draw only into a window of their own. */
bool wantsNativeChildHosting (const juce::String& pluginName, int hostingMode);
} // namespace plugin_window
