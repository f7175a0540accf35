// The File menu of the real stand-alone app under a (virtual) X display, opened and used with a
// mouse and keys driven from outside as a user's desktop would: a click on the file button opens
// the menu as a pop-up window of its own, Up picks its last item ("Copy Window Report") and Return
// runs it; the desktop's clipboard then holds the report of that window. Skipped without a display
// or the XTEST extension.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace menuwindow
{
/** The shown top-level windows: the titled one, and those that bypass the window manager
    (pop-ups such as menus). */
struct TopWindows
{
    Window titled = 0;
    std::set<Window> popups;
};

TopWindows topWindows (Display* display, const std::string& title)
{
    TopWindows found;
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &up, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (attributes.override_redirect)
            found.popups.insert (children[i]);
        XTextProperty name {};
        if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr
            && std::string (reinterpret_cast<const char*> (name.value), name.nitems) == title)
            found.titled = children[i];
        if (name.value != nullptr)
            XFree (name.value);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

/** The clipboard's text as UTF-8, asked of its owner as any desktop program asks (empty when no
    one owns it or the owner does not answer in time). */
std::string clipboardText (Display* display)
{
    const Atom clipboard = XInternAtom (display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom (display, "UTF8_STRING", False);
    const Atom into = XInternAtom (display, "GK_TEST_PASTE", False);
    if (XGetSelectionOwner (display, clipboard) == glimmerkey::test::xnames::none)
        return {};
    using glimmerkey::test::appwindow::eventually;
    const Window asker = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection (display, clipboard, utf8, into, asker, CurrentTime);
    XFlush (display);
    std::string text;
    XEvent event {};
    const bool answered = eventually ([&] { return XCheckTypedWindowEvent (display, asker, SelectionNotify, &event) != 0; },
                                      std::chrono::seconds (10));
    if (answered && event.xselection.property != glimmerkey::test::xnames::none)
    {
        Atom type = glimmerkey::test::xnames::none;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, asker, into, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count, &after, &data)
                == Success
            && data != nullptr)
            text.assign (reinterpret_cast<const char*> (data), count);
        if (data != nullptr)
            XFree (data);
    }
    XDestroyWindow (display, asker);
    return text;
}
} // namespace menuwindow

TEST (HeaderMenuWindow, TheFileMenuOpensAsAPopUpAndItsLastItemCopiesTheWindowReport)
{
    using namespace menuwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    // A desktop's window manager makes these atoms before any app starts; JUCE looks them up once
    // without making them and then sets and reads window properties named by them. On a bare X
    // server they do not exist: every window JUCE makes (a menu's pop-up too) is then given a
    // property named by atom 0, which the server refuses with BadAtom (fatal under Xlib's default
    // error handler). Made here, as a window manager would, the pop-up opens as on a desktop.
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });

    // Where the file button lies in a stand-alone window of this size: the same editor opened
    // headlessly over a fresh processor (the real app starts from the same state).
    constexpr int width = 1000, height = 700;
    const int scalePercent = appScalePercent (display);
    const auto fileButton = [scalePercent] {
        glimmerkey::test::EditorBench::Options options;
        options.width = width;
        options.height = height;
        options.uiScalePercent = scalePercent;
        options.standalone = true;
        glimmerkey::test::EditorBench bench (options);
        bench.tick (3);
        auto& button = bench.views().fileButton;
        return bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
    }();

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const std::string title = appTitle;
    const auto window = [&] { return topWindows (display, title).titled; };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    // Each step waits until the app has handled it.
    InputSyncWaiter inputSync;
    const auto settle = [&] (int withoutSyncMs) {
        inputSync.wait (display, std::chrono::milliseconds (withoutSyncMs), [&] { return window() == 0; });
    };
    const auto click = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        settle (60);
        pressButton (display, true);
        settle (150);
        pressButton (display, false);
        settle (400);
    };
    const auto type = [&] (KeySym symbol) {
        tapKey (display, symbol);
        settle (300);
    };

    // A fresh install first asks how the synth takes MIDI: the user answers.
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    const auto before = topWindows (display, title).popups;
    const auto menuShown = [&] {
        for (auto w : topWindows (display, title).popups)
            if (before.count (w) == 0)
                return true;
        return false;
    };
    click (fileButton);
    ASSERT_TRUE (eventually (menuShown, std::chrono::seconds (10)))
        << "no pop-up window appeared after a click on the file button at " << fileButton.toString()
        << " (scale " << scalePercent << " %)";

    // Up from no highlighted item takes the last one, "Copy Window Report"; Return runs it.
    type (XK_Up);
    type (XK_Return);
    EXPECT_TRUE (eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10))) << "the menu stayed open";

    std::string report;
    eventually ([&] { report = clipboardText (display); return ! report.empty(); }, std::chrono::seconds (10));
    EXPECT_EQ (report.rfind ("== Glimmerkey window report ==\n", 0), 0u) << "the clipboard holds: " << report;
    EXPECT_NE (report.find (" 1000x700 | transform_scale "), std::string::npos) << report;
    EXPECT_NE (report.find ("\npeer bounds "), std::string::npos) << "a window on screen has its native window: " << report;

    XSetErrorHandler (previousHandler);
}
