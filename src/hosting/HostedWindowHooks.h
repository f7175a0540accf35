#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** The native windows that show a hosted plug-in's editor, registered by the synth view while it
    holds one. While the set is not empty, a hook on the message thread sees that wheel and keys
    reach the editor's own windows under the pointer or with the keyboard: the X server sends a
    wheel to the window under the pointer and keys to the window a click gave the keyboard to, and
    the hook takes the keyboard back from the editor when a press lands on the plug-in's own
    controls beside it. Message thread. */
struct HostedWindowHooks
{
    /** Adds a native window handle (null is ignored; a handle is held once). */
    static void registerHostedWindow (void* nativeWindow);
    static void unregisterHostedWindow (void* nativeWindow);

    static int registeredCount();
    /** Whether the hook is in place (exactly while a window is registered). */
    static bool hooksInstalled();

    /** A "[host]" line in the load breadcrumb log: "%H:%M:%S  [host] " + text. Never rotates it. */
    static void hostBreadcrumb (const juce::String& text);
};
} // namespace glimmerkey::hosting
