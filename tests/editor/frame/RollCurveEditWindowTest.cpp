// A pitch curve shaped with the mouse in the real stand-alone app under a (virtual) X display: a
// note is drawn, a double-click on it gives it a pitch curve (the point lands on the grid), and a
// drag from the same place two rows up bends the curve there; the state the app saves when its
// window is closed holds the bent curve with the note on its key. Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a
// folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/core/RollSurface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace curvewindow
{
/** Where a beat and pitch of the roll lie in a stand-alone window of this size, found by opening
    the same editor headlessly over a fresh processor. */
struct CurveSpot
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
} // namespace curvewindow

TEST (RollCurveEditWindow, ACurveDraggedTwoRowsUpIsSavedBentWithTheNoteOnItsKey)
{
    using namespace curvewindow;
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
        CurveSpot s { g, bench.editor().getLocalPoint (&roll, juce::Point<float>()) };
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
    const auto button = [&] (bool down, int waitMs = 150) {
        pressButton (display, down);
        std::this_thread::sleep_for (std::chrono::milliseconds (waitMs));
    };
    const auto settle = [] { std::this_thread::sleep_for (std::chrono::milliseconds (400)); };

    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    ASSERT_TRUE (closeStartupHelpCard (display, width, height, scale, firstRun)) << firstRun;

    // Draw a note (a click on empty grid: one beat long), then double-click its middle: a point.
    moveTo (spot.of (spot.beat, spot.pitch));
    button (true);
    button (false);
    settle();
    const auto middle = spot.of (spot.beat + 0.5, spot.pitch);
    moveTo (middle);
    button (true, 40);
    button (false, 40);
    button (true, 40);
    button (false);
    settle();
    screenshot (display, window(), "curve-window-point-added");

    // Drag from the same place two rows up in small steps, well after the double-click (not a third
    // click): the point there, or the segment there, goes up.
    settle();
    const auto target = spot.of (spot.beat + 0.5, spot.pitch + 2);
    moveTo (middle);
    button (true);
    for (int i = 1; i <= 6; ++i)
        moveTo (middle + (target - middle) * i / 6);
    button (false);
    settle();
    screenshot (display, window(), "curve-window-point-dragged");

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "one note drawn at " << spot.of (spot.beat, spot.pitch).toString();
    const auto& note = saved->front();
    EXPECT_EQ (note.noteNumber, spot.pitch) << "the note keeps its key: its curve bends";
    EXPECT_NEAR (note.startBeat, spot.beat, 1e-6);
    ASSERT_GE (note.pitchPoints.size(), 2u) << "the double-click gave the note a curve";
    double highest = -1000.0, lowest = 1000.0;
    for (const auto& p : note.pitchPoints)
    {
        highest = std::max (highest, p.pitch);
        lowest = std::min (lowest, p.pitch);
    }
    EXPECT_NEAR (highest, 2.0, 1e-6) << "two rows up, on the semitone";
    EXPECT_GE (lowest, -1e-6);
}
