// The Pencil in the real stand-alone app under a (virtual) X display, with a mouse and keys driven
// from outside as a user's desktop would: a click on empty grid draws a note and a drag of its body
// moves it up two rows; a second note is drawn, dragged up too, and Ctrl+Z puts it back; the state
// the app saves when its window is closed holds the first note two rows up and the second as drawn.
// Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the
// window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/core/RollSurface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace rollwindow
{
/** Where a beat and pitch of the roll lie in a stand-alone window of this size, found by opening
    the same editor headlessly over a fresh processor: the real app starts from the same state. */
struct RollSpot
{
    juce::Point<int> of (double beat, double pitch) const
    {
        return { (int) std::lround (rollOrigin.x + geometry.beatToX (beat)),
                 (int) std::lround (rollOrigin.y + geometry.pitchToY (pitch) + geometry.rowHeight() * 0.5f) };
    }
    glimmerkey::pianoroll::RollGeometry geometry;
    juce::Point<float> rollOrigin;
    int pitch = 60;
    double beat = 4.0;
};
} // namespace rollwindow

TEST (RollNoteEditWindow, ANoteDrawnAndDraggedUpTwoRowsIsSavedWhereItWasDropped)
{
    using namespace rollwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW" });

    constexpr int width = 1000, height = 700;
    // The app draws its roll at the scale it picks for the screen: the headless window does too.
    const int scale = appScalePercent (display);
    const auto spot = [scale] {
        glimmerkey::test::EditorBench::Options options;
        options.width = width;
        options.height = height;
        options.uiScalePercent = scale;
        options.standalone = true;
        glimmerkey::test::EditorBench bench (options);
        bench.tick (3);
        auto& roll = bench.views().roll;
        const auto g = roll.surface().geometry();
        const auto grid = g.noteGridArea();
        RollSpot s { g, bench.editor().getLocalPoint (&roll, juce::Point<float>()) };
        s.pitch = g.yToNoteNumber (grid.getCentreY());
        s.beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
        return s;
    }();

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    const auto moveTo = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
    };
    const auto button = [&] (bool down) {
        pressButton (display, down);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
    };

    screenshot (display, window(), "roll-window-opened");

    const auto click = [&] (juce::Point<int> p) {
        moveTo (p);
        button (true);
        button (false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto typeCtrl = [&] (KeySym letter) {
        const auto ctrl = XKeysymToKeycode (display, XK_Control_L), key = XKeysymToKeycode (display, letter);
        XTestFakeKeyEvent (display, ctrl, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        XTestFakeKeyEvent (display, ctrl, False, CurrentTime);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto drawAndLift = [&] (double beat) {
        // Draw: a click on empty grid. Move: press on its body, drag two rows up in small steps.
        click (spot.of (beat, spot.pitch));
        const auto body = spot.of (beat + 0.5, spot.pitch);
        const auto target = spot.of (beat + 0.5, spot.pitch + 2);
        moveTo (body);
        button (true);
        for (int i = 1; i <= 6; ++i)
            moveTo (body + (target - body) * i / 6);
        button (false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };

    // A fresh install first asks how the synth takes MIDI: the user answers.
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    ASSERT_TRUE (closeStartupHelpCard (display, width, height, scale, firstRun)) << firstRun;
    drawAndLift (spot.beat);
    screenshot (display, window(), "roll-window-first-note-lifted");
    // The second note is lifted too, and Ctrl+Z takes back that drag alone: it lies as drawn.
    drawAndLift (spot.beat + 4.0);
    screenshot (display, window(), "roll-window-second-note-lifted");
    typeCtrl (XK_z);
    screenshot (display, window(), "roll-window-second-lift-undone");

    // Closing the window saves the state and quits.
    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 2u) << "two notes were drawn at " << spot.of (spot.beat, spot.pitch).toString()
                                             << " (beat " << spot.beat << ", pitch " << spot.pitch << ") and 4 beats later";
    auto notes = *saved;
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    EXPECT_EQ (notes[0].noteNumber, spot.pitch + 2);
    EXPECT_NEAR (notes[0].startBeat, spot.beat, 1e-6);
    EXPECT_EQ (notes[1].noteNumber, spot.pitch);
    EXPECT_NEAR (notes[1].startBeat, spot.beat + 4.0, 1e-6);
}
