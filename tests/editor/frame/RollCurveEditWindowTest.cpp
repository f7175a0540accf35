// A pitch curve shaped with the mouse in the real stand-alone app under a (virtual) X display: a
// note is drawn, a double-click on it gives it a pitch curve (the point lands on the grid), and a
// drag from the same place two rows up bends the curve there; the state the app saves when its
// window is closed holds the bent curve with the note on its key. Skipped without a display or
// the XTEST extension. With GK_SCREENSHOTS set to a folder, the window's pictures along the way
// are written there.
#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;

using RollCurveEditWindow = AppWindowUser;

TEST_F (RollCurveEditWindow, ACurveDraggedTwoRowsUpIsSavedBentWithTheNoteOnItsKey)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    // Draw a note (a click on empty grid: one beat long), then double-click its middle: a point.
    click (twin->at (beat, pitch));
    const auto middle = twin->at (beat + 0.5, pitch);
    moveTo (middle);
    for (bool down : { true, false, true, false })
    {
        // Quick enough to be a double-click on a busy machine too.
        pressButton (display, down);
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
    }
    waitForApp (std::chrono::milliseconds (500));
    screenshot (display, window(), "curve-window-point-added");

    // Drag from the same place two rows up in small steps, well after the double-click (not a third
    // click): the point there, or the segment there, goes up.
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    drag (middle, twin->at (beat + 0.5, pitch + 2), 6);
    screenshot (display, window(), "curve-window-point-dragged");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "one note drawn at " << twin->at (beat, pitch).toString();
    const auto& note = saved->front();
    EXPECT_EQ (note.noteNumber, pitch) << "the note keeps its key: its curve bends";
    EXPECT_NEAR (note.startBeat, beat, 1e-6);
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
