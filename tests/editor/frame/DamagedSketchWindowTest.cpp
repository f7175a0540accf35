// A damaged sketch dropped on the real stand-alone app's roll (a .gk file cut off half-way, as a
// copy that stopped early leaves it): the app says in a box which file could not open and why,
// and that the open sketch is unchanged. A whole sketch dropped on the roll next is read while
// the window goes on, the dialog asks what to take, and "Add to what's on the roll" with "MIDI
// only" brings that sketch's two notes on top of the drawn one. FILE -> Open Sketch then opens the
// chooser and Escape cancels it; the state the app saves when its window is closed holds the
// drawn note and the opened ones, nothing of the damaged file. The app quits without a leak report (the
// chooser's pictures were kept by the default look-and-feel until the end of the process).
// Skipped without a display or the XTEST extension; GK_SCREENSHOTS=<folder> writes the window's
// pictures there.
#include "editor/files/SketchOpenDialog.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "prefs/ThemeStore.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <algorithm>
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

    // A whole sketch of two long notes among the sketches, and where the open dialog's
    // toggle and "MIDI only" sit (the dialog covers the whole window: one at the window's size
    // and scale says).
    const auto tune = home.get().getChildFile ("Documents/Glimmerkey/Sketches/twonotes.gk");
    const int tunePitches[] = { pitch - 3, pitch - 6 };
    {
        GlimmerkeyAudioProcessor writer;
        for (int i = 0; i < 2; ++i)
        {
            glimmerkey::model::NoteData note;
            note.noteNumber = tunePitches[i];
            note.startBeat = beat + 2.0;
            note.lengthBeats = 4.0;
            writer.getMainSequence().addNote (note);
        }
        juce::MemoryBlock state;
        writer.getStateInformation (state);
        ASSERT_TRUE (tune.replaceWithData (state.getData(), state.getSize()));
    }
    glimmerkey::editor::SketchOpenDialog twinDialog ("twonotes", glimmerkey::prefs::ThemeStore::instance(), (float) scale / 100.0f);
    twinDialog.setBounds (twin->bench.editor().getLocalBounds());
    const auto addToRoll = twinDialog.toggleBounds (0).getCentre().toInt();
    const auto midiOnly = twinDialog.optionBounds (1).getCentre().toInt();
    const auto toggleArea = twinDialog.toggleBounds (0).toNearestInt();
    const auto landing = twin->at (beat + 4.0, tunePitches[0]);
    const int emptyLanding = meanBrightness (landing);
    const auto noDialog = pixels (toggleArea);

    // Dropped on the roll, the whole sketch is read while the window goes on; then the dialog
    // asks what to take from it.
    const auto tuneDrop = twin->at (beat + 6.0, pitch - 9);
    ASSERT_TRUE (dropFile (display, window(), tuneDrop.x, tuneDrop.y, tune, why)) << why;
    ASSERT_TRUE (waitForChange (toggleArea, noDialog)) << "no dialog asked what to take from the sketch once it was read";
    screenshot (display, window(), "damaged-sketch-then-open-dialog");
    const auto toggleOff = pixels (toggleArea);
    click (addToRoll);
    ASSERT_TRUE (waitForChange (toggleArea, toggleOff)) << "\"Add to what's on the roll\" did not switch on";
    click (midiOnly);
    // The sketch's state is read and taken in: its notes show where nothing was.
    ASSERT_TRUE (eventually ([&] { return meanBrightness (landing) > emptyLanding + 25; }, std::chrono::seconds (30)))
        << "the opened sketch's notes never showed on the roll";
    waitForApp();
    screenshot (display, window(), "damaged-sketch-then-opened-on-top");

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
    // The drawn note and the opened sketch's two: nothing of the damaged file came in.
    ASSERT_EQ (saved->size(), 3u);
    const auto drawn = std::find_if (saved->begin(), saved->end(), [&] (const auto& n) { return n.noteNumber == pitch; });
    ASSERT_NE (drawn, saved->end()) << "the drawn note went";
    EXPECT_NEAR (drawn->startBeat, beat, 1e-6);
    for (const int tunePitch : tunePitches)
    {
        const auto opened = std::find_if (saved->begin(), saved->end(), [&] (const auto& n) { return n.noteNumber == tunePitch; });
        ASSERT_NE (opened, saved->end()) << "no note of the opened sketch at " << tunePitch;
        EXPECT_NEAR (opened->startBeat, beat + 2.0, 1e-6);
        EXPECT_NEAR (opened->lengthBeats, 4.0, 1e-6);
    }
}
