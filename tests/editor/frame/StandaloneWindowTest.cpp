// The real stand-alone app under a (virtual) X display, driven from outside as a user's desktop
// would: it opens its window inside the screen, takes a new size, goes full screen on F11 and
// back, and quits cleanly when the window is closed. Skipped without a display.
#include "editor/frame/StandaloneAppHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace standalonewindow
{
using namespace glimmerkey::test::appwindow;

struct Size
{
    int width = 0, height = 0;
};

Size sizeOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    return { attributes.width, attributes.height };
}

/** The stand-alone app started under the display, its window shown. */
class StandaloneWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        display = openTestDisplay();
        if (display == nullptr)
            GTEST_SKIP() << "no X display";
        previousHandler = XSetErrorHandler (&quietXErrors);
        screenWidth = DisplayWidth (display, DefaultScreen (display));
        screenHeight = DisplayHeight (display, DefaultScreen (display));

        // A desktop's window manager makes these before any app starts; the app looks them up once
        // and ignores close requests that use atoms it did not find.
        makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_MOTIF_WM_HINTS" });

        app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
        ASSERT_GT (app->pid, 0);
        ASSERT_TRUE (eventually ([&] { return ! app->running() || current() != 0; }, std::chrono::seconds (60)))
            << "the window never appeared";
        firstWindow = current();
        firstWindowTitled = hasNativeTitleBar (display, firstWindow);
        // A window manager may still move or size it: wait until the window has stayed the same
        // for a while, however slowly a busy machine runs.
        waitUntilSettled();
        ASSERT_TRUE (app->running()) << "exit code " << app->exitCode;
        ASSERT_NE (current(), 0u);
    }

    void TearDown() override
    {
        app.reset();
        if (display != nullptr)
        {
            XCloseDisplay (display);
            XSetErrorHandler (previousHandler);
        }
    }

    void waitUntilSettled()
    {
        using clock = std::chrono::steady_clock;
        // Should the app ever replace its window, a resize or a close sent to the first one would
        // be lost with it: wait for the window with the native title bar first.
        eventually ([&] { return ! app->running() || hasNativeTitleBar (display, current()); }, std::chrono::seconds (60));
        const auto giveUp = clock::now() + std::chrono::seconds (30);
        auto lastWindow = current();
        auto lastSize = size();
        auto stableSince = clock::now();
        while (clock::now() < giveUp && clock::now() - stableSince < std::chrono::milliseconds (2000))
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            const auto window = current();
            const auto now = size();
            if (window != lastWindow || now.width != lastSize.width || now.height != lastSize.height)
            {
                lastWindow = window;
                lastSize = now;
                stableSince = clock::now();
            }
        }
    }

    /** Every step looks the window up again, so that a test that fails for a replaced window
        says so rather than talking to a window that is gone. */
    Window current() const { return appWindow (display); }
    Size size() const { return sizeOf (display, current()); }
    std::string describe() const
    {
        int left = 0, top = 0;
        Window unused = 0;
        XTranslateCoordinates (display, current(), DefaultRootWindow (display), 0, 0, &left, &top, &unused);
        const auto s = size();
        return std::to_string (s.width) + " x " + std::to_string (s.height) + " at " + std::to_string (left) + ", "
               + std::to_string (top);
    }

    /** Whether the keyboard focus is on the app's window or a window inside it. */
    bool hasKeyboardFocus() const
    {
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);
        const Window app = current();
        for (Window w = focus; app != 0 && w != 0 && w != PointerRoot && w != DefaultRootWindow (display);)
        {
            if (w == app)
                return true;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            w = parent;
        }
        return false;
    }

    /** Closing the window quits the app cleanly. */
    void closeAndExpectCleanExit()
    {
        // One close request, as from a window manager's close button: it must be taken.
        sendClose (display, current());
        EXPECT_TRUE (eventually ([&] { return ! app->running(); }, std::chrono::seconds (30)));
        EXPECT_TRUE (app->exited);
        EXPECT_EQ (app->exitCode, 0);
    }

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    int screenWidth = 0, screenHeight = 0;
    glimmerkey::test::TempFolder home;
    std::unique_ptr<AppProcess> app;
    /** The X window the app first showed, and whether it had the system's title bar then. */
    Window firstWindow = 0;
    bool firstWindowTitled = false;
};
} // namespace standalonewindow

using standalonewindow::StandaloneWindow;

TEST_F (StandaloneWindow, OpensTakesANewSizeAndQuitsWhenClosed)
{
    using namespace glimmerkey::test::appwindow;
    // On a fresh install it opens at least at its minimum size, inside the screen.
    const auto opened = size();
    EXPECT_GE (opened.width, 600);
    EXPECT_GE (opened.height, 400);
    EXPECT_LE (opened.width, screenWidth);
    EXPECT_LE (opened.height, screenHeight);

    // A new size from outside (as a window manager's drag sends it) is taken and kept.
    XResizeWindow (display, current(), 1000, 700);
    XFlush (display);
    EXPECT_TRUE (eventually ([&] { auto s = size(); return s.width == 1000 && s.height == 700; }, std::chrono::seconds (10)));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (size().width, 1000);
    EXPECT_EQ (size().height, 700);

    closeAndExpectCleanExit();
}

TEST_F (StandaloneWindow, TheWindowThatFirstShowsHasTheSystemsTitleBarAndIsNeverReplaced)
{
    using namespace glimmerkey::test::appwindow;
    // A window that took the system's title bar after it showed was a new X window: what a window
    // manager had done with the first one, and the keys and clicks sent to it, were lost.
    EXPECT_TRUE (firstWindowTitled) << "the first window showed with a drawn frame";
    EXPECT_EQ (current(), firstWindow) << "the app replaced the window it first showed";
    // Input given now reaches the same window: a new size is taken by it.
    XResizeWindow (display, firstWindow, 900, 640);
    XFlush (display);
    EXPECT_TRUE (eventually ([&] { auto s = size(); return s.width == 900 && s.height == 640; }, std::chrono::seconds (10)));
    EXPECT_EQ (current(), firstWindow);
    closeAndExpectCleanExit();
}

TEST_F (StandaloneWindow, F11TypedAfterAClickFillsTheScreenAndF11AgainRestoresTheWindow)
{
    using namespace glimmerkey::test::appwindow;
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";

    XResizeWindow (display, current(), 1000, 700);
    XFlush (display);
    ASSERT_TRUE (eventually ([&] { auto s = size(); return s.width == 1000 && s.height == 700; }, std::chrono::seconds (10)));
    // Let the app finish starting: on a loaded machine its message thread can still be busy with its
    // start-up a second after the window appeared.
    InputSyncWaiter().wait (display, std::chrono::seconds (4));

    // The user clicks into the roll (the middle of the window) and presses F11, as on a real
    // keyboard: the events come from the X server, not from inside the app.
    const auto pressF11 = [&] { tapKey (display, XK_F11); };
    const auto clickAt = [&] (int windowX, int windowY) {
        movePointer (display, current(), windowX, windowY);
        pressButton (display, true);
        pressButton (display, false);
    };
    // A fresh install first asks how the synth takes MIDI: the user answers (the pitch-wheel
    // choice, right of the middle), then clicks into the roll.
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, 1000, 700, firstRun)) << firstRun;
    clickAt (500, 350);
    clickAt (500, 350);
    // A key goes to the window that has the keyboard focus, and the app takes the focus when it
    // handles the click: on a loaded machine that can come late, and an F11 typed before it went
    // nowhere.
    EXPECT_TRUE (eventually ([&] { return hasKeyboardFocus(); }, std::chrono::seconds (10)))
        << "the click never gave the window the keyboard focus";

    // Full screen covers the whole screen (the window reaches a pixel past each edge, so no
    // border shows).
    const auto coversScreen = [&] {
        int left = 0, topEdge = 0;
        Window unused = 0;
        XTranslateCoordinates (display, current(), DefaultRootWindow (display), 0, 0, &left, &topEdge, &unused);
        const auto s = size();
        return left <= 0 && topEdge <= 0 && left + s.width >= screenWidth && topEdge + s.height >= screenHeight;
    };
    pressF11();
    EXPECT_TRUE (eventually (coversScreen, std::chrono::seconds (20)))
        << "after F11 the window is " << describe() << ", the screen " << screenWidth << " x " << screenHeight;
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    // Full screen gives the window a new desktop peer: it must still have the keyboard.
    EXPECT_TRUE (eventually ([&] { return hasKeyboardFocus(); }, std::chrono::seconds (10)))
        << "the full-screen window lost the keyboard focus";

    const auto restored = [&] { auto s = size(); return s.width == 1000 && s.height == 700; };
    pressF11();
    EXPECT_TRUE (eventually (restored, std::chrono::seconds (20))) << "after F11 again the window is " << describe();

    std::this_thread::sleep_for (std::chrono::seconds (1));
    closeAndExpectCleanExit();
}

TEST_F (StandaloneWindow, EachLaunchOpensTheWindowAtTheSizeAndPlaceTheLastOneClosedAt)
{
    using namespace glimmerkey::test::appwindow;
    // Each launch first shows the window in the framework's drawn frame, then gives it the
    // system's title bar: neither may grow the window or move it, launch after launch.
    XResizeWindow (display, current(), 1000, 700);
    XFlush (display);
    ASSERT_TRUE (eventually ([&] { auto s = size(); return s.width == 1000 && s.height == 700; }, std::chrono::seconds (10)));
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    std::vector<std::string> launches { describe() };
    for (int launch = 1; launch <= 3; ++launch)
    {
        closeAndExpectCleanExit();
        app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
        ASSERT_TRUE (eventually ([&] { return ! app->running() || current() != 0; }, std::chrono::seconds (60)))
            << "launch " << launch << ": the window never appeared";
        waitUntilSettled();
        ASSERT_TRUE (app->running());
        launches.push_back (describe());
        EXPECT_EQ (launches.back(), launches.front()) << "launch " << launch;
    }
    closeAndExpectCleanExit();
}
