#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Delivers the X events that Xlib has already read from the display connection but the message
    loop has not handed to the window.

    The framework hands the window its X events only when the display connection becomes readable.
    Any other call that talks to the X server (asking where the pointer is, a window's size, a
    sync after painting) reads whatever input arrived meanwhile into Xlib's own queue; the
    connection is then no longer readable and those events wait there until some later X traffic
    wakes the loop. A lone click, key press or close request arriving while the window was busy
    was so lost until the user did something else: the first click on a dialog, the first F11,
    the close button. This watches Xlib's queue on the message thread and hands such events on. */
class XInputBacklog : private juce::Timer
{
public:
    XInputBacklog();
    ~XInputBacklog() override;

    /** Hands the window every event waiting in Xlib's queue; the number that was waiting (0 when
        there is no X display). Message thread only. */
    static int deliverWaiting();

    /** How often the queue is looked at: a waiting event is handed on at most this much late. */
    static constexpr int intervalMs = 10;

private:
    void timerCallback() override;
};
} // namespace glimmerkey::editor
