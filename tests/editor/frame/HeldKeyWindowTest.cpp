// A key held over a big selection in the real stand-alone app under a (virtual) X display: the
// app opens a sketch of many bent notes, Ctrl+A selects them all, and Shift+Right (a beat later
// each press) is held for a couple of seconds, so the display repeats it far faster than the app
// moves that many notes. The notes move by no more steps than the app could do while the key was
// down, not by one step per repeat, and the app answers soon after the key is up instead of
// working through the repeats that came meanwhile. The saved sketch tells the steps. Skipped
// without a display or the XTEST extension.
#include "support/BentSketch.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;

using HeldKeyWindow = AppWindowUser;

TEST_F (HeldKeyWindow, AHeldKeyOverABigSelectionMovesTheNotesNoFasterThanTheAppCanAndStopsWithTheRelease)
{
    // Enough that one step takes the sanitizer build's app many repeats' time (40 ms each).
    constexpr int noteCount = 10000;
    twin.reset(); // one editor at a time: the app's
    // A user who has seen the app before: no first-run question, no help card.
    ASSERT_TRUE (writeSettingsWithoutSynthQuickStart (home.get()));
    ASSERT_TRUE (writeSavedState (home.get(), glimmerkey::benchsupport::bentSketch (noteCount)));
    app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
    ASSERT_TRUE (app->pid > 0 && showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        << "the app's window never showed";
    // Its first answer comes once the sketch is in.
    ASSERT_TRUE (inputHandled (display, std::chrono::seconds (120), [this] { return ! app->running(); })) << "the app never answered";
    typeWith (XK_Control_L, XK_a);

    unsigned int delayMs = 0, intervalMs = 0;
    ASSERT_TRUE (XkbGetAutoRepeatRate (display, XkbUseCoreKbd, &delayMs, &intervalMs) && intervalMs > 0);
    const auto code = [this] (KeySym sym) { return XKeysymToKeycode (display, sym); };
    XTestFakeKeyEvent (display, code (XK_Shift_L), True, CurrentTime);
    XFlush (display);
    ASSERT_TRUE (waitForApp());
    // One step first, on the clock: only a step that takes a few repeats' time lets repeats pile
    // up behind it. An app that moves these notes faster has nothing to drop (the sketch would
    // then need more notes to show it).
    const auto stepFrom = std::chrono::steady_clock::now();
    tapKey (display, XK_Right);
    ASSERT_TRUE (waitForApp());
    const auto stepMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - stepFrom).count();
    if (stepMs < 4 * (long) intervalMs)
    {
        XTestFakeKeyEvent (display, code (XK_Shift_L), False, CurrentTime);
        XFlush (display);
        GTEST_SKIP() << "a step over " << noteCount << " notes takes only " << stepMs << " ms: no repeats pile up behind it";
    }
    // A hand holds the key down: the display repeats it all the while.
    XTestFakeKeyEvent (display, code (XK_Right), True, CurrentTime);
    XFlush (display);
    const auto heldFrom = std::chrono::steady_clock::now();
    std::this_thread::sleep_for (std::chrono::milliseconds (delayMs + 60 * intervalMs));
    XTestFakeKeyEvent (display, code (XK_Right), False, CurrentTime);
    XFlush (display);
    const auto heldMs = (unsigned int) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - heldFrom).count();
    XTestFakeKeyEvent (display, code (XK_Shift_L), False, CurrentTime);
    XFlush (display);
    const auto repeats = heldMs > delayMs ? (heldMs - delayMs) / intervalMs : 0u;

    // The answer to what came after the release comes while the app would still be working
    // through the repeats (the harness waits 30 s for it).
    ASSERT_TRUE (waitForApp()) << "the app still works through the key's repeats long after it was let go";

    closeAndReadState();
    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    // The first note started at beat 0; every step moved it a beat, the timed one included.
    double first = std::numeric_limits<double>::max();
    for (const auto& n : *saved)
        first = std::min (first, n.startBeat);
    const auto moved = (unsigned int) std::lround (first);
    EXPECT_NEAR (first, (double) moved, 1.0e-9);
    ASSERT_GE (moved, 2u) << "the held key moved nothing";
    const auto steps = moved - 1;
    EXPECT_LE (steps * 2, repeats) << "the notes moved " << steps << " beats for the " << repeats << " repeats of a key held "
                                   << heldMs << " ms, a step taking " << stepMs << " ms: a step for each repeat";
}
