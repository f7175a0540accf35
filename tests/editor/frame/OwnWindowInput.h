// For the tests that open a window of the test process itself and give it X input from another
// client, as the X server hands a user's input to a window: the click they send and the message
// loop they run while they wait. Include it after every JUCE header: it brings in Xlib.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// GoogleTest before Xlib, as the harness has them.
#include "editor/frame/StandaloneAppHarness.h"

#include <X11/Xlib.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace glimmerkey::test::appwindow
{
/** Runs the message loop until done() holds or about `ms` milliseconds pass. */
template <typename Done>
bool runMessagesUntil (Done&& done, int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    return done();
}

/** Sends a press and release of the first button at (x, y) in the window from the `sender`
    client, and waits until the server has passed them on. */
inline void sendClick (Display* sender, Window window, int x, int y)
{
    for (const int type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = sender;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow (sender);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        event.xbutton.time = CurrentTime;
        XSendEvent (sender, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync (sender, False);
}
} // namespace glimmerkey::test::appwindow
