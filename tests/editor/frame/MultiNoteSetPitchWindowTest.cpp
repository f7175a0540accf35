// Set Pitch on several notes in the real stand-alone app under a (virtual) X display, driven from
// outside as a user's desktop would: two notes are drawn on different rows, Ctrl+A selects them, a
// right click on one opens the multi-note menu and its "Set Pitch..." item asks for one pitch; the
// typed name and Return move both notes onto it, and the state the app saves when its window
// closes holds them there. Skipped without a display or the XTEST extension. With GK_SCREENSHOTS
// set to a folder, the prompt's picture is written there.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/PitchText.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>

using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;

using MultiNoteSetPitchWindow = AppWindowUser;

TEST_F (MultiNoteSetPitchWindow, OnePitchTypedIntoThePromptMovesEverySelectedNote)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    const auto first = twin->at (beat, pitch), second = twin->at (beat + 2.0, pitch - 3);

    // The menu two selected notes open, read on the headless twin.
    juce::PopupMenu menu;
    twin->roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
        [&menu] (const juce::PopupMenu& shown, std::function<void (int)>) { menu = shown; };
    twin->click (first);
    twin->click (second);
    const auto drawn = twin->notes();
    ASSERT_EQ (drawn.size(), 2u);
    for (const auto& n : drawn)
        twin->roll().state.selection.notes.insert (n.id);
    twin->click (first, juce::ModifierKeys::rightButtonModifier);
    const auto setPitch = pathTo (menu, "Set Pitch...");
    ASSERT_TRUE (setPitch.found()) << "no Set Pitch... in the multi-note menu";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (first);
    click (second);
    typeWith (XK_Control_L, XK_a);
    const auto centre = juce::Rectangle<int> (windowWidth / 2 - 40, windowHeight / 2 - 20, 80, 40);
    const auto beforePrompt = pixels (centre);
    const auto menusBefore = popups();
    rightClick (first);
    ASSERT_TRUE (chooseFromMenu (menusBefore, setPitch.top + 1, why, juce::Point<int> (4, first.y))) << why;
    ASSERT_TRUE (waitForChange (centre, beforePrompt)) << "no prompt showed";
    screenshot (display, window(), "multi-note-set-pitch-prompt");

    // The field holds the first note's pitch; it is cleared and a new name typed.
    for (int i = 0; i < 6; ++i)
        tap (XK_BackSpace);
    typeText ("a5");
    const auto withPrompt = pixels (centre);
    screenshot (display, window(), "multi-note-set-pitch-typed");
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (centre, withPrompt)) << "Return left the prompt open";

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 2u);
    const double target = pr::pitchText::parsePitchText ("a5");
    for (const auto& note : *saved)
    {
        EXPECT_EQ (note.noteNumber, (int) target) << "both notes moved to A5";
        EXPECT_NEAR (note.microPitch, 0.0, 1e-9);
    }
}
