#pragma once

#include <dlfcn.h>

namespace glimmerkey::test
{
/** Installs what every host has before a plug-in opens a window: an X error handler that lets the
    program run on. JUCE installs its own only in a stand-alone app, so without this a test program
    exits on the first X error, and a bare X server with no window manager gives some (JUCE asks
    for window-manager atoms such as WM_STATE that nobody made). Once per run; nothing without X. */
inline void installHostXErrorHandler()
{
    static const bool installed = [] {
        auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            return false;
        using Handler = int (*) (void*, void*);
        auto setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (lib, "XSetErrorHandler"));
        if (setHandler == nullptr)
            return false;
        setHandler ([] (void*, void*) { return 0; });
        return true;
    }();
    (void) installed;
}
} // namespace glimmerkey::test
