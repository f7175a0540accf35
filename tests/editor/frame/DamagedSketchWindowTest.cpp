// A damaged sketch dropped on the real stand-alone app's roll (a .gk file cut off half-way, as a
// copy that stopped early leaves it): the app says in a box which file could not open and why,
// and that the open sketch is unchanged; once the box is closed the note drawn before is still
// the only one, in the state the app saves when its window is closed. FILE -> Open Sketch then
// opens the chooser and Escape cancels it, and the app quits without a leak report (the chooser's
// pictures were kept by the default look-and-feel until the end of the process). Skipped without
// a display or the XTEST extension; GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;

using DamagedSketchWindow = AppWindowUser;

TEST_F (DamagedSketchWindow, ACutShortSketchDroppedOnTheRollIsRefusedWithItsReasonAndTheOpenSketchStays)
{
    // A sketch of three notes, written as the app writes one, then cut off half-way.
    const auto damaged = home.get().getChildFile ("Half a song.gk");
    {
        GlimmerkeyAudioProcessor writer;
        for (int i = 0; i < 3; ++i)
        {
            glimmerkey::model::NoteData note;
            note.noteNumber = 64 + i;
            note.startBeat = 8.0 + i;
            note.lengthBeats = 1.0;
            writer.getMainSequence().addNote (note);
        }
        juce::MemoryBlock state;
        writer.getStateInformation (state);
        ASSERT_GT (state.getSize(), 64u);
        ASSERT_TRUE (damaged.replaceWithData (state.getData(), state.getSize() / 2));
    }

    // A folder among the sketches: the chooser draws it with the look-and-feel's folder picture.
    ASSERT_TRUE (home.get().getChildFile ("Documents/Glimmerkey/Sketches/Older sketches").createDirectory());

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    click (twin->at (beat, pitch));
    screenshot (display, window(), "damaged-sketch-note-drawn");

    const auto drop = twin->at (beat + 6.0, pitch - 5);
    ASSERT_TRUE (dropFile (display, window(), drop.x, drop.y, damaged, why)) << why;
    const auto box = [&] { return windowTitled (display, DefaultRootWindow (display), "Open Sketch"); };
    ASSERT_TRUE (eventually ([&] { return box() != 0; }, std::chrono::seconds (20))) << "no box said the sketch could not open";
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    screenshot (display, box(), "damaged-sketch-refused");
    // The box's one button takes Return.
    tap (XK_Return);
    ASSERT_TRUE (eventually ([&] { return box() == 0; }, std::chrono::seconds (15))) << "the box stayed after Return";

    // FILE -> Open Sketch, and the chooser cancelled.
    const auto openSketch = pathTo (twin->bench.parts().menus.fileMenu(), "Open Sketch (.gk)...");
    ASSERT_TRUE (openSketch.found());
    auto before = popups();
    click (twin->bench.editor().getLocalArea (&twin->bench.views().fileButton, twin->bench.views().fileButton.getLocalBounds()).getCentre());
    ASSERT_TRUE (chooseFromMenu (before, openSketch.top + 1, why)) << why;
    ASSERT_TRUE (eventually ([&] { return box() != 0; }, std::chrono::seconds (20))) << "no Open Sketch chooser";
    waitForApp();
    screenshot (display, box(), "damaged-sketch-open-chooser");
    tap (XK_Escape);
    ASSERT_TRUE (eventually ([&] { return box() == 0; }, std::chrono::seconds (15))) << "the chooser stayed after Escape";

    closeAndReadState();
    juce::StringArray log;
    juce::File (app->errorLog).readLines (log);
    for (const auto& line : log)
        EXPECT_FALSE (line.contains ("Leaked objects")) << line;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "the drawn note alone: nothing of the damaged file came in";
    EXPECT_EQ (saved->front().noteNumber, pitch);
    EXPECT_NEAR (saved->front().startBeat, beat, 1e-6);
}
