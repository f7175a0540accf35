// The space-bar lock's two looks at the desktop, on a real X display: the key's state whichever
// window has the keyboard, and whether the focus lies in a window inside ours (as a hosted
// synth's editor does) rather than on ours itself.
#include "editor/keys/X11KeyState.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// After every JUCE header: Xlib's macros break them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

using namespace glimmerkey;

namespace
{
bool viewable (Display* d, Window w)
{
    XWindowAttributes a {};
    return XGetWindowAttributes (d, w, &a) != 0 && a.map_state == IsViewable;
}
} // namespace

TEST (X11KeyState, TheSpaceKeyAndAFocusInsideOurWindowAreSeenWhereverTheKeyboardIs)
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        GTEST_SKIP() << "no display";
    test::installHostXErrorHandler();
    Display* d = XOpenDisplay (nullptr);
    ASSERT_NE (d, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (d, &event, &error, &major, &minor));

    juce::Component ours;
    ours.setBounds (40, 40, 200, 150);
    ours.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    ours.setVisible (true);
    ASSERT_NE (ours.getPeer(), nullptr);
    const auto own = (Window) (juce::pointer_sized_uint) ours.getPeer()->getNativeHandle();
    // A window of the synth's own inside ours, as an embedded editor is.
    const Window synth = XCreateSimpleWindow (d, own, 10, 10, 60, 60, 0, 0, 0);
    const Window inner = XCreateSimpleWindow (d, synth, 5, 5, 20, 20, 0, 0, 0);
    XMapWindow (d, synth);
    XMapWindow (d, inner);
    XSync (d, False);
    ASSERT_TRUE (test::runMessagesUntil ([&] { return viewable (d, own) && viewable (d, inner); }));

    const auto focusOn = [d] (Window w) {
        XSetInputFocus (d, w, RevertToParent, CurrentTime);
        XSync (d, False);
    };
    focusOn (inner);
    EXPECT_TRUE (editor::x11keys::isFocusInsideChildOf ({ nullptr, &ours }));
    focusOn (synth);
    EXPECT_TRUE (editor::x11keys::isFocusInsideChildOf ({ &ours }));
    focusOn (own);
    EXPECT_FALSE (editor::x11keys::isFocusInsideChildOf ({ &ours })) << "our own window is not the synth's";
    focusOn (DefaultRootWindow (d));
    EXPECT_FALSE (editor::x11keys::isFocusInsideChildOf ({ &ours }));

    // The key pressed with the focus in the synth's window, where the framework hears nothing of it.
    focusOn (inner);
    const auto space = XKeysymToKeycode (d, XK_space);
    EXPECT_FALSE (editor::x11keys::isSpaceDown());
    XTestFakeKeyEvent (d, space, True, CurrentTime);
    XSync (d, False);
    EXPECT_TRUE (editor::x11keys::isSpaceDown());
    XTestFakeKeyEvent (d, space, False, CurrentTime);
    XSync (d, False);
    EXPECT_FALSE (editor::x11keys::isSpaceDown());

    XDestroyWindow (d, synth);
    XCloseDisplay (d);
}
