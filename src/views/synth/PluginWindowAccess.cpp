/*
 * Serves the views' requests about a plug-in's native window from the JUCE component alone:
 * raising and the focus test act on the component, while the child lookup yields null, so callers
 * must accept a null handle.
 */
#include "views/synth/PluginWindowAccess.h"

namespace plugin_window
{
void* findPluginChildWindow (juce::Component&)
{
    return nullptr;
}

void* raisePluginChildWindow (juce::Component& component)
{
    // False brings the component forward without giving it the keyboard focus.
    component.toFront (false);
    return findPluginChildWindow (component);
}

bool isFocusInPluginWindow (juce::Component& component)
{
    if (component.getPeer() == nullptr)
        return false;
    return component.hasKeyboardFocus (true) && juce::Process::isForegroundProcess();
}

bool wantsNativeChildHosting (const juce::String& pluginName, int hostingMode)
{
    if (hostingMode == 1)
        return false;
    if (hostingMode == 2)
        return true;
    const auto name = pluginName.toLowerCase();
    // Modes other than 1 and 2 get here. The match is on part of the lower-cased name, so a
    // version or suffix after a listed word still counts.
    for (const char* known : { "massive", "kontakt", "reaktor", "fm8", "absynth", "omnisphere", "keyscape", "trilian" })
        if (name.contains (known))
            return true;
    return false;
}
} // namespace plugin_window
