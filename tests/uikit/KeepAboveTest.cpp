// Pinning a window above the others must keep the native window it has: a hosted plug-in's editor
// lives in a child window of it, which a re-made window would lose.

// GoogleTest goes first: the X headers define macros (None, Bool) that its own names would meet.
#include <gtest/gtest.h>

// Has to come before the JUCE header, which pulls in the X headers and its X11 classes only when
// this is set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "uikit/KeepAbove.h"

#include "support/HostXErrorHandler.h"

#include <algorithm>
#include <vector>

using namespace glimmerkey;

namespace
{
// JUCE's X connection with the table of Xlib functions to call on it. A null display means there
// is no X server, and the tests skip.
struct KeepAboveX
{
    ::Display* display = nullptr;
    juce::X11Symbols* x = nullptr;
};

// Uses JUCE's own connection, not a new one, so syncing it also pushes out the requests JUCE has
// queued. XWindowSystem is fetched first, because getInstanceWithoutCreating returns null until
// something has created the symbols.
KeepAboveX juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return {};
    return { windowSystem->getDisplay(), x };
}

// Reads the state atoms stored on the window itself, at most 64 of them. A window without the
// property gives an empty list.
std::vector<::Atom> netWmState (const KeepAboveX& xa, ::Window w)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto state = xa.x->xInternAtom (xa.display, "_NET_WM_STATE", False);
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<::Atom> atoms;
    if (xa.x->xGetWindowProperty (xa.display, w, state, 0, 64, False, XA_ATOM, &type, &format, &items, &remaining,
                                  &data)
            == Success
        && data != nullptr)
    {
        // Xlib returns 32-bit format items as an array of C long, which is 8 bytes wide on 64-bit
        // Linux, so the data is stepped through as long.
        for (unsigned long i = 0; i < items; ++i)
            atoms.push_back ((::Atom) reinterpret_cast<const long*> (data)[i]);
        xa.x->xFree (data);
    }
    return atoms;
}

// Asking about a destroyed window raises an X error, which Xlib's default handler answers by
// ending the process; the test therefore installs another handler first.
bool windowExists (const KeepAboveX& xa, ::Window w)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    return xa.x->xGetWindowAttributes (xa.display, w, &attributes) != 0;
}

// Sends the queued requests and waits until the server has handled them. False keeps the events
// already received.
void syncJuceDisplay (const KeepAboveX& xa)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    xa.x->xSync (xa.display, False);
}
} // namespace

TEST (KeepAbove, APinnedLiveWindowKeepsItsNativeWindowAndAsksTheWindowManager)
{
    test::installHostXErrorHandler();
    const auto xa = juceDisplay();
    if (xa.display == nullptr)
        GTEST_SKIP() << "no X display";

    juce::Component window;
    window.setBounds (60, 60, 320, 200);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    ASSERT_NE (window.getPeer(), nullptr);
    const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

    // A plug-in's editor window inside ours, as a hosted instrument's sits.
    ::Window pluginWindow = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Made a child of our native window because X destroys children with their parent: if
        // pinning re-made the parent, this window would be gone.
        pluginWindow = xa.x->xCreateWindow (xa.display, handle, 0, 0, 100, 80, 0, CopyFromParent, InputOutput, nullptr,
                                            0, nullptr);
        xa.x->xMapWindow (xa.display, pluginWindow);
        xa.x->xSync (xa.display, False);
    }
    ASSERT_NE (pluginWindow, 0u);

    // A second connection watches the root window as a window manager would.
    auto* watcher = xa.x->xOpenDisplay (nullptr);
    ASSERT_NE (watcher, nullptr);
    // Window manager requests are sent to the root window, and this mask receives them without
    // claiming the redirect role that only one client may hold. It must be selected and synced
    // before the pin, or the message would be missed.
    xa.x->xSelectInput (watcher, xa.x->xDefaultRootWindow (watcher), SubstructureNotifyMask);
    xa.x->xSync (watcher, False);

    uikit::setKeptAbove (window, true);
    syncJuceDisplay (xa);
    EXPECT_TRUE (uikit::isKeptAbove (window));

    EXPECT_EQ ((::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle(), handle);
    EXPECT_TRUE (windowExists (xa, pluginWindow)) << "the plug-in's window went with a re-made window";

    const auto state = xa.x->xInternAtom (watcher, "_NET_WM_STATE", False);
    const auto above = xa.x->xInternAtom (watcher, "_NET_WM_STATE_ABOVE", False);
    // Fetches the events sent so far into the watcher's queue. It works only after JUCE's
    // connection was synced above, as the two connections are not ordered against each other.
    xa.x->xSync (watcher, False);
    bool asked = false;
    while (xa.x->xPending (watcher) > 0)
    {
        XEvent event {};
        xa.x->xNextEvent (watcher, &event);
        // In the message, l[0] is the action, where 1 means add, and l[1] the state it concerns.
        // If several match, the last one decides.
        if (event.type == ClientMessage && event.xclient.window == handle && event.xclient.message_type == state)
            asked = event.xclient.data.l[0] == 1 && (::Atom) event.xclient.data.l[1] == above;
    }
    EXPECT_TRUE (asked) << "no request to keep the window above reached the root window";
    xa.x->xCloseDisplay (watcher);

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Destroyed while its parent still exists; after removeFromDesktop the handle would
        // already be invalid.
        xa.x->xDestroyWindow (xa.display, pluginWindow);
    }
    window.removeFromDesktop();
}

// The window is never made visible, so it stays unmapped. A window manager reads the state
// property when a window is mapped, so the pin has to be written there.
TEST (KeepAbove, AnUnmappedWindowCarriesTheStateItselfAndAWindowOffTheDesktopTakesTheFlag)
{
    test::installHostXErrorHandler();
    const auto xa = juceDisplay();
    if (xa.display == nullptr)
        GTEST_SKIP() << "no X display";

    juce::Component window;
    window.setBounds (60, 60, 200, 120);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    ASSERT_NE (window.getPeer(), nullptr);
    const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
    const auto above = [&] {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        return xa.x->xInternAtom (xa.display, "_NET_WM_STATE_ABOVE", False);
    }();
    const auto hasAbove = [&] {
        const auto atoms = netWmState (xa, handle);
        return std::count (atoms.begin(), atoms.end(), above);
    };

    // Pinning twice must leave the atom in the list once, not twice; unpinning then removes it,
    // still on the same native window.
    uikit::setKeptAbove (window, true);
    uikit::setKeptAbove (window, true);
    syncJuceDisplay (xa);
    EXPECT_EQ (hasAbove(), 1);
    uikit::setKeptAbove (window, false);
    syncJuceDisplay (xa);
    EXPECT_EQ (hasAbove(), 0);
    EXPECT_FALSE (uikit::isKeptAbove (window));
    EXPECT_EQ ((::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle(), handle);
    window.removeFromDesktop();

    // With no peer there is no native window to mark, so the component's always-on-top flag has to
    // carry the pin.
    juce::Component notOnDesktop;
    uikit::setKeptAbove (notOnDesktop, true);
    EXPECT_TRUE (notOnDesktop.isAlwaysOnTop());
    EXPECT_TRUE (uikit::isKeptAbove (notOnDesktop));
}
