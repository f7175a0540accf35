#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace glimmerkey::uikit
{
/** One native window of the stack that holds a plug-in window: the window itself, then the host's
    windows it sits in. Sizes are the window system's own pixels. */
struct NativeWindowInfo
{
    /** The window's class as its owner named it (the X11 WM_CLASS class), empty when unnamed. */
    juce::String className;
    /** The window with its border, on the screen. */
    juce::Rectangle<int> window;
    /** The window's inside, where its contents draw. */
    int clientWidth = 0, clientHeight = 0;
};

/** The window `nativeHandle` names (a component peer's native handle) and then each window it sits
    in, nearest first, at most `maxCount` in all; the screen's root window is not listed. Empty when
    the handle is null or no X display is open. Message thread. */
std::vector<NativeWindowInfo> nativeWindowChain (void* nativeHandle, int maxCount);

/** The room that the window `nativeHandle` names has inside its parent window's client area, from
    the window's own top-left corner to the parent's right and bottom edges, in the window system's
    pixels; nothing when the window sits directly on the screen (no host window) or no X display is
    open. Message thread. */
std::optional<juce::Point<int>> roomInParentWindow (void* nativeHandle);
} // namespace glimmerkey::uikit
