// The Pencil in the real stand-alone app under a (virtual) X display, with a mouse and keys driven
// from outside as a user's desktop would: a click on empty grid draws a note and a drag of its body
// moves it up two rows; a second note is drawn, dragged up too, and Ctrl+Z puts it back; the state
// the app saves when its window is closed holds the first note two rows up and the second as drawn.
// Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the
// window's pictures along the way are written there.
#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <string>

using namespace glimmerkey::test::appwindow;

using RollNoteEditWindow = AppWindowUser;

TEST_F (RollNoteEditWindow, ANoteDrawnAndDraggedUpTwoRowsIsSavedWhereItWasDropped)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    const auto drawAndLift = [&] (double b) {
        // Draw: a click on empty grid. Move: press on its body, drag two rows up in small steps.
        click (twin->at (b, pitch));
        drag (twin->at (b + 0.5, pitch), twin->at (b + 0.5, pitch + 2), 6);
    };
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    screenshot (display, window(), "roll-window-opened");
    drawAndLift (beat);
    screenshot (display, window(), "roll-window-first-note-lifted");
    // The second note is lifted too, and Ctrl+Z takes back that drag alone: it lies as drawn.
    drawAndLift (beat + 4.0);
    screenshot (display, window(), "roll-window-second-note-lifted");
    typeWith (XK_Control_L, XK_z);
    screenshot (display, window(), "roll-window-second-lift-undone");

    // Closing the window saves the state and quits.
    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 2u) << "two notes were drawn at " << twin->at (beat, pitch).toString() << " (beat " << beat
                                  << ", pitch " << pitch << ") and 4 beats later";
    const auto notes = byStartAndKey (*saved);
    EXPECT_EQ (notes[0].noteNumber, pitch + 2);
    EXPECT_NEAR (notes[0].startBeat, beat, 1e-6);
    EXPECT_EQ (notes[1].noteNumber, pitch);
    EXPECT_NEAR (notes[1].startBeat, beat + 4.0, 1e-6);
}
