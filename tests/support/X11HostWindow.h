#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::test
{
/** A plain X window standing for a host's window, made on JUCE's own display connection: a
    component added to the desktop with `handle()` as its parent sits inside it as a plug-in
    window sits in its host's. Not valid (and handle() null) without an X display. */
class X11HostWindow
{
public:
    X11HostWindow (juce::Rectangle<int> bounds, const juce::String& className);
    ~X11HostWindow();

    bool isValid() const noexcept { return window != 0; }
    void* handle() const noexcept { return (void*) window; }

private:
    juce::pointer_sized_uint window = 0;
    JUCE_DECLARE_NON_COPYABLE (X11HostWindow)
};
} // namespace glimmerkey::test
