#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** The native windows that show a hosted plug-in's editor, registered by the synth view while it
    holds one. Elsewhere two message-thread hooks exist exactly while the set is not empty, to hand
    wheel and key messages straight to the plug-in's child windows; under X11 the server already
    delivers wheel events to the window under the pointer and the framework's embedding passes
    key focus on, so the hooks are bookkeeping only. Message thread. */
struct HostedWindowHooks
{
    /** Adds a native window handle (null is ignored; a handle is held once). */
    static void registerHostedWindow (void* nativeWindow);
    static void unregisterHostedWindow (void* nativeWindow);

    static int registeredCount();
    /** Whether the key and wheel hooks are in place (exactly while a window is registered). */
    static bool hooksInstalled();

    /** A "[host]" line in the load breadcrumb log: "%H:%M:%S  [host] " + text. Never rotates it. */
    static void hostBreadcrumb (const juce::String& text);
};
} // namespace glimmerkey::hosting
