// For the tests that open a window of the test process itself and give it X input from another
// client, as the X server hands a user's input to a window: the click they send and the message
// loop they run while they wait. Include it after every JUCE header: it brings in Xlib.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// GoogleTest before Xlib, as the harness has them.
#include "editor/frame/StandaloneAppHarness.h"

#include "editor/frame/XlibNames.h"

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

/** Names the window-manager atoms JUCE names its window's properties by. On a bare X server they
    are missing when an earlier test already started JUCE's X connection: the server then refuses
    those properties, which is no matter for the input these tests give. */
inline void makeWindowManagerAtoms (Display* display)
{
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
}

/** Puts `component` on the desktop as a window of this process (200 x 120 at 40, 40) and runs
    the message loop while its own start (mapping, exposure) is handled first. Returns its X
    window, or 0 when it got no peer. */
inline Window showOwnWindow (juce::Component& component)
{
    component.setBounds (40, 40, 200, 120);
    component.addToDesktop (0);
    component.setVisible (true);
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return 0;
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    runMessagesUntil ([] { return false; }, 300);
    return window;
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
