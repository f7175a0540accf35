// A MIDI trigger set up and played in the real stand-alone app under a (virtual) X display, driven
// from outside as a user's desktop would: the grid menu's "Computer Keyboard" panel turns the
// computer keyboard into a MIDI keyboard, the TRIGGER pill switches the playback to triggers, the
// gear opens the trigger panel, its default cue is removed, "+ Add Trigger" adds a cue on C4 over
// the selected note's span and a second press of the gear closes the panel again; holding the key
// that plays C4 then plays the cue (the note's piano key lights up as it sounds), and the
// state the app saves
// when its window closes holds the cue. Skipped without a display or the XTEST
// extension. With GK_SCREENSHOTS set to a folder, the window's pictures are written there.
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;

namespace miditriggerwindow
{
/** Where the user clicks and looks, found on the headless twin (the app starts from the same state). */
struct TriggerSpots
{
    juce::Point<int> gridSettings, keyboardToggle, keyboardClose, triggerPill, gear, removeFirstCue, addTrigger, note;
    juce::Rectangle<int> keyboardPanel, triggerPanel, noteKey;
    MenuPath keyboardEntry;
    char cueKey = 0;
    int cueNote = -1;
};

juce::Rectangle<int> inWindow (HeadlessTwin& twin, juce::Component& child, juce::Rectangle<float> area)
{
    return twin.bench.editor().getLocalArea (&child, area).toNearestInt();
}

TriggerSpots spotsOn (HeadlessTwin& twin)
{
    auto& roll = twin.roll();
    const auto& context = roll.context();
    TriggerSpots s;
    twin.settle();
    const auto& layout = roll.surface().layout();
    s.gridSettings = twin.inWindow (layout.boundsOf ("gridSettingsButton").getCentre());
    s.triggerPill = twin.inWindow (layout.boundsOf ("playbackTrigger").getCentre());
    s.gear = twin.inWindow (layout.boundsOf ("playbackSettings").getCentre());
    s.keyboardEntry = pathTo (pr::gridSettingsMenu::build (context), "Computer Keyboard");

    pr::keyboardmidipanel::open (context);
    if (auto* panel = pr::keyboardmidipanel::openPanel (context))
    {
        const auto l = panel->layout();
        s.keyboardToggle = inWindow (twin, *panel, l.toggle).getCentre();
        s.keyboardClose = inWindow (twin, *panel, l.close).getCentre();
        s.keyboardPanel = inWindow (twin, *panel, panel->getLocalBounds().toFloat());
        panel->onClose();
    }

    twin.click (s.triggerPill);
    pr::triggerPanel::openTriggerPanel (context);
    if (auto* dialog = pr::triggerPanel::triggerDialog (context))
    {
        // The panel opens with a default cue (any key): it goes first, so the cue added after is
        // the only one a key can start.
        twin.settle();
        s.triggerPanel = inWindow (twin, *dialog, dialog->getLocalBounds().toFloat());
        if (! dialog->cueHits.empty())
        {
            s.removeFirstCue = inWindow (twin, *dialog, dialog->cueHits.front().remove).getCentre();
            twin.click (s.removeFirstCue);
        }
        twin.settle();
        s.addTrigger = inWindow (twin, *dialog, dialog->addCueRect).getCentre();
    }
    pr::triggerPanel::closeTriggerPanel (context);

    // The first cue "+ Add Trigger" makes plays on 48; the key of the computer keyboard for it.
    s.cueNote = 48;
    for (const char* row : { pr::computerKeyRow (0, false), pr::computerKeyRow (0, true) })
        for (const char* c = row; *c != 0 && s.cueKey == 0; ++c)
            if (((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))
                && pr::computerKeyToNote (*c, 0, roll.state.quick.keyboardOctave) == s.cueNote)
                s.cueKey = *c;

    // A note well right of where play starts, selected when drawn: the cue added next takes its
    // span. Its row's piano key lights up while the note sounds.
    s.note = twin.at (6.0, twin.pitch);
    const auto g = twin.geometry();
    const float rowTop = g.pitchToY (twin.pitch);
    s.noteKey = juce::Rectangle<int> (twin.inWindow ({ 2.0f, rowTop + 2.0f }),
                                      twin.inWindow ({ g.noteGridArea().getX() - 2.0f, rowTop + g.rowHeight() - 2.0f }));
    return s;
}
} // namespace miditriggerwindow

using miditriggerwindow::TriggerSpots;
using MidiTriggerWindow = AppWindowUser;

TEST_F (MidiTriggerWindow, ACueAddedInTheTriggerPanelStartsTheSketchFromItsKey)
{
    const TriggerSpots s = miditriggerwindow::spotsOn (*twin);
    ASSERT_TRUE (s.keyboardEntry.found()) << "no Computer Keyboard entry in the grid menu";
    ASSERT_FALSE (s.keyboardPanel.isEmpty());
    ASSERT_FALSE (s.triggerPanel.isEmpty());
    ASSERT_NE (s.cueKey, 0) << "no computer key plays note " << s.cueNote;
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    // The computer keyboard becomes a MIDI keyboard.
    const auto withoutPanel = pixels (s.keyboardPanel);
    const auto menus = popups();
    click (s.gridSettings);
    ASSERT_TRUE (chooseFromMenu (menus, s.keyboardEntry.top + 1, why, juce::Point<int> (4, s.keyboardPanel.getCentreY()))) << why;
    ASSERT_TRUE (waitForChange (s.keyboardPanel, withoutPanel)) << "the Computer Keyboard panel did not show";
    /** A click that must change what `area` shows. */
    const auto clickChanging = [this] (juce::Point<int> at, juce::Rectangle<int> area) {
        const auto before = pixels (area);
        click (at);
        return waitForChange (area, before);
    };
    ASSERT_TRUE (clickChanging (s.keyboardToggle, s.keyboardPanel)) << "the keyboard switch did not turn on";
    ASSERT_TRUE (clickChanging (s.keyboardClose, s.keyboardPanel)) << "the panel did not close";

    // The note the cue will take its span from (drawn, it is selected); trigger playback, its
    // panel, one cue; the gear's second press closes the panel.
    click (s.note);
    click (s.triggerPill);
    ASSERT_TRUE (clickChanging (s.gear, s.triggerPanel)) << "the gear opened no trigger panel";
    ASSERT_TRUE (clickChanging (s.removeFirstCue, s.triggerPanel)) << "the default cue stayed";
    ASSERT_TRUE (clickChanging (s.addTrigger, s.triggerPanel)) << "+ Add Trigger added nothing";
    screenshot (display, window(), "midi-trigger-panel");
    ASSERT_TRUE (clickChanging (s.gear, s.triggerPanel)) << "a second press of the gear left the panel open";

    // Held, the cue's key plays the cue (a note-on starts it, its note-off stops it): the note's
    // piano key lights up as it sounds.
    const auto idle = pixels (s.noteKey);
    const KeySym key = (KeySym) (unsigned char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) s.cueKey);
    const auto code = XKeysymToKeycode (display, key);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XFlush (display);
    const bool played = eventually ([&] { const auto now = pixels (s.noteKey); return ! now.empty() && now != idle; }, std::chrono::seconds (20));
    screenshot (display, window(), "midi-trigger-playing");
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
    EXPECT_TRUE (played) << "nothing played while the key of note " << s.cueNote << " was held (the key at "
                         << s.noteKey.toString() << ")";
    // Let go, the cue stops.
    EXPECT_TRUE (eventually ([&] { return pixels (s.noteKey) == idle; }, std::chrono::seconds (20))) << "the cue went on after its key was let go";

    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());
    GlimmerkeyAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    glimmerkey::test::runPostedMessages();
    ASSERT_EQ (restored.triggers().cues().size(), 1u);
    EXPECT_EQ (restored.triggers().cues().front().note, s.cueNote);
}
