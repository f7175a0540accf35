/*
 * Checks what a held key does on the roll: X held down erases notes, and with keyboard MIDI on,
 * letter keys play and record them. The roll asks a replaceable function whether a key is down, so
 * tests swap in one with a fixed answer, then end a hold by reporting a key change, running a
 * timer tick or taking the focus away. Results are read from the sequence, the undo depth, the
 * cursor and the posted MIDI. Reading the posted MIDI also empties it, so the order of reads
 * decides what a check sees. Guard objects put the swapped function and preference back when a
 * test ends.
 */
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "dialogs/ramp/RampDialog.h"
#include "support/MessagePump.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "processor/recording/MidiRecorder.h"
#include "processor/recording/RecordedNoteDrain.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace
{
// Both ignore the key code, so a test switches the whole keyboard at once.
bool allDown (int) { return true; }
bool allUp (int) { return false; }

/** Says which keys are physically held, for the test's length. */
struct PhysicalKeys
{
    // The initializer of saved runs before this body, so it already holds the earlier function
    // when the pointer is replaced.
    explicit PhysicalKeys (glimmerkey::pianoroll::keyboardnotes::KeyStateFn fn) { glimmerkey::pianoroll::keyboardnotes::keyIsDown = fn; }
    ~PhysicalKeys() { glimmerkey::pianoroll::keyboardnotes::keyIsDown = saved; }
    // Changing the answer tells the roll nothing by itself; it takes effect when the roll next
    // asks, on a key change or a tick.
    void set (glimmerkey::pianoroll::keyboardnotes::KeyStateFn fn) { glimmerkey::pianoroll::keyboardnotes::keyIsDown = fn; }
    glimmerkey::pianoroll::keyboardnotes::KeyStateFn saved = glimmerkey::pianoroll::keyboardnotes::keyIsDown;
};

// Sets the shared hover preference for a scope and then puts the old value back. That value is
// read in the initializer list, before the body overwrites it.
struct HoverPreference
{
    explicit HoverPreference (bool on) : saved (glimmerkey::prefs::Preferences::instance().holdEraseHover)
    {
        glimmerkey::prefs::Preferences::instance().holdEraseHover = on;
    }
    ~HoverPreference() { glimmerkey::prefs::Preferences::instance().holdEraseHover = saved; }
    bool saved;
};

// Keeps note-ons and note-offs in the order they were posted, so that pitch bends and other
// messages do not upset the counts and indexes checked by the tests.
std::vector<juce::MidiMessage> noteMessages (const std::vector<juce::MidiMessage>& all)
{
    std::vector<juce::MidiMessage> out;
    for (const auto& m : all)
        if (m.isNoteOnOrOff())
            out.push_back (m);
    return out;
}
} // namespace

TEST (HoldErase, HoverAndPressInOneHoldAreOneUndoStep)
{
    // Declared before the bench and so destroyed after it: the replaced key function stays in
    // place until the roll is gone.
    PhysicalKeys keys (allDown);
    HoverPreference hover (true);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    const int a = bench.addNote (60, 1.0, 1.0), b = bench.addNote (62, 3.0, 1.0), c = bench.addNote (64, 5.0, 1.0);
    const int d = bench.addNote (58, 7.0, 1.0);
    const int keep = bench.addNote (70, 1.0, 1.0);

    EXPECT_TRUE (bench.typeKey ("X"));
    // With the hover preference on, moving over a note is enough to erase it. The first three
    // notes go this way and d goes by a press, all within the same hold.
    bench.moveTo (1.5, 60);
    bench.moveTo (3.5, 62);
    bench.moveTo (5.5, 64);
    bench.pressOnGrid (7.5, 58);
    bench.release();
    keys.set (allUp);
    // The hold ends when the roll hears of a key change and finds X up. Until then the hovers and
    // the press gather in one undo step.
    EXPECT_TRUE (bench.roll().keyStateChanged (false));
    EXPECT_FALSE (bench.state().tool.holdErase);

    for (int id : { a, b, c, d })
        EXPECT_FALSE (bench.note (id).has_value());
    EXPECT_TRUE (bench.note (keep).has_value());
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    // One undo brings the four erased notes back beside the one that was never touched.
    EXPECT_EQ (bench.sequence().noteCount(), 5);

    // The next hold is its own step.
    keys.set (allDown);
    bench.typeKey ("X");
    bench.pressOnGrid (1.5, 70);
    bench.release();
    EXPECT_FALSE (bench.note (keep).has_value());
    EXPECT_EQ (bench.undoDepth(), 1); // the undone step was replaced by the new hold's
}

TEST (HoldErase, WithoutTheHoverPreferenceOnlyAPressErasesAndShortNotesAreWithinReach)
{
    PhysicalKeys keys (allDown);
    HoverPreference hover (false);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    const int a = bench.addNote (60, 1.0, 1.0);
    const int tiny = bench.addNote (62, 3.0, 0.05);
    bench.typeKey ("X");
    // The pointer is over the note with X down, and the note must stay.
    bench.moveTo (1.5, 60);
    EXPECT_TRUE (bench.note (a).has_value());

    // A press a few pixels right of a note too short to aim at still takes it.
    const auto box = bench.noteBox (tiny);
    // The press below only tests the wider reach while the note is drawn this narrow.
    ASSERT_LT (box.getWidth(), 8.0f);
    // Three pixels past the right edge is outside the note's box, so a plain test of the box would
    // miss.
    bench.pressAt ({ (int) box.getRight() + 3, (int) box.getCentreY() });
    bench.release();
    EXPECT_FALSE (bench.note (tiny).has_value());
    EXPECT_TRUE (bench.note (a).has_value());
}

TEST (HoldErase, EndsWhenFocusGoesOrAModalIsOpenAndNeverStartsUnderOne)
{
    PhysicalKeys keys (allDown);
    RollBench bench;
    bench.typeKey ("X");
    ASSERT_TRUE (bench.state().tool.holdErase);
    // The key still reads as down here, so it is the loss of focus alone that ends the hold.
    bench.roll().focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (bench.state().tool.holdErase);

    // The open help counts as a modal. X is reported as handled, so it goes no further, but no
    // hold begins.
    bench.state().panels.helpShown = true;
    EXPECT_TRUE (bench.typeKey ("X")); // taken, but refused
    EXPECT_FALSE (bench.state().tool.holdErase);
}

TEST (HoldErase, LettingTheKeyGoGivesThePointerTheToolsCursorBack)
{
    PhysicalKeys keys (allDown);
    HoverPreference hover (false);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    const auto& context = bench.roll().context();
    auto& cursors = glimmerkey::pianoroll::rollcursors::of (context);
    // The pointer is put on an empty spot before the key goes down and is not moved again, so the
    // cursor changes checked below come from the key alone.
    bench.moveTo (1.5, 62);
    bench.typeKey ("X");
    ASSERT_EQ (bench.roll().getMouseCursor(), cursors.erase());

    keys.set (allUp);
    EXPECT_TRUE (bench.roll().keyStateChanged (false));
    ASSERT_FALSE (bench.state().tool.holdErase);
    // The bench starts with the pencil, whose cursor depends on the current note colour, so the
    // expected cursor is asked for with that same colour.
    EXPECT_EQ (bench.roll().getMouseCursor(),
               cursors.toolCursor (glimmerkey::pianoroll::toolPencil, context.services.themes->currentNoteColour()));
}

TEST (HoldErase, LettingTheKeyGoShowsTheToolsCursorAtOnceOnlyWhileTheRollIsOnScreen)
{
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    PhysicalKeys keys (allDown);
    HoverPreference hover (false);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    auto& cursors = glimmerkey::pianoroll::rollcursors::of (bench.roll().context());
    // Runs one whole hold and returns how many cursor refreshes the release caused. The count
    // starts after the press, which keeps refreshes from the move and the key press out of the
    // result.
    const auto holdAndLetGo = [&]() -> int {
        keys.set (allDown);
        bench.moveTo (1.5, 62);
        bench.typeKey ("X");
        EXPECT_TRUE (bench.state().tool.holdErase);
        const int before = cursors.refreshes;
        keys.set (allUp);
        EXPECT_TRUE (bench.roll().keyStateChanged (false));
        return cursors.refreshes - before;
    };
    EXPECT_EQ (holdAndLetGo(), 0) << "off screen there is no cursor to show";
    bench.roll().addToDesktop (0);
    bench.roll().setVisible (true);
    // Without a display the roll cannot be showing and the second half cannot be judged. The
    // off-screen half has already run by then.
    if (! bench.roll().isShowing())
        GTEST_SKIP() << "no X display";
    EXPECT_EQ (holdAndLetGo(), 1) << "without waiting for the pointer to move";
    bench.roll().removeFromDesktop();
}

TEST (HoldErase, ItIsTheRollsEraserItsCursorItsFlashAndItsReachForShortNotes)
{
    PhysicalKeys keys (allDown);
    HoverPreference hover (true);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    const auto& context = bench.roll().context();
    auto& cursors = glimmerkey::pianoroll::rollcursors::of (context);
    std::vector<int> flashed;
    auto& flash = bench.roll().context().hooks.flashNotes;
    // Wraps the hook and still calls the one it replaces. The capture copies the old function
    // before the assignment, so drawn is the earlier hook and not this lambda calling itself.
    flash = [&flashed, drawn = flash] (const std::vector<int>& ids) {
        flashed.insert (flashed.end(), ids.begin(), ids.end());
        drawn (ids);
    };
    const int a = bench.addNote (60, 1.0, 1.0);
    // A note too short to aim at, drawn half a row above its key (it is tuned a quarter tone up).
    const int tiny = bench.addNote (62, 3.0, 0.05);
    bench.sequence().setMicroPitch (tiny, 0.5);
    bench.tick();

    bench.typeKey ("X");
    // An empty spot: the eraser cursor shows with nothing under the pointer to erase.
    bench.moveTo (1.5, 66);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.erase()) << "hovering with the key held";
    glimmerkey::test::writeReviewPicture (glimmerkey::pianoroll::cursorpictures::erase().image, "eraser-cursor.png");
    bench.moveTo (1.5, 60);
    EXPECT_FALSE (bench.note (a).has_value());
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.erase());

    // Beside the short note, in the upper half of the row it is drawn on: above its key's row.
    const auto box = bench.noteBox (tiny);
    ASSERT_LT (box.getWidth(), 8.0f);
    // A quarter of the way down the drawn box. The box sits half a row high, so this point is
    // above row 62, and looking only at the key's row under the pointer would miss the note.
    const juce::Point<int> beside { (int) box.getRight() + 3, (int) (box.getY() + box.getHeight() * 0.25f) };
    ASSERT_LT ((float) beside.y, bench.geometry().pitchToY (62.0));
    // The pointer leaves first, so the short note is taken by the press and not by a hover on the
    // way to it.
    bench.leave();
    bench.pressAt (beside);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.erase()) << "pressing with the key held";
    bench.release();
    EXPECT_FALSE (bench.note (tiny).has_value());
    // The first note goes by hover and the second by the press, and each flashes once, in that
    // order.
    EXPECT_EQ (flashed, (std::vector<int> { a, tiny })) << "every erased note flashes";
    keys.set (allUp);
    bench.roll().keyStateChanged (false);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (KeyboardNotes, KeysPlayOnRotatingChannelsAndReleaseWithABend)
{
    PhysicalKeys keys (allDown);
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.roll().state.audition.keyboardMidiOn = true;
    // Empties what was posted so far, so the counts below start from nothing.
    bench.postedMidi();

    EXPECT_TRUE (bench.typeKey ("Z"));
    EXPECT_TRUE (bench.typeKey ("S"));
    EXPECT_TRUE (bench.typeKey ("Z")); // the held key's repeat sounds nothing new
    auto posted = noteMessages (bench.postedMidi());
    ASSERT_EQ (posted.size(), 2u);
    // Z is 36 and S a semitone above it. Each new note takes the next channel, starting from 2;
    // MIDI bends act on a whole channel, so notes on separate channels can be bent apart.
    EXPECT_EQ (posted[0].getNoteNumber(), 36);
    EXPECT_EQ (posted[0].getChannel(), 2);
    EXPECT_EQ (posted[0].getVelocity(), 100);
    EXPECT_EQ (posted[1].getNoteNumber(), 37);
    EXPECT_EQ (posted[1].getChannel(), 3);

    keys.set (allUp);
    EXPECT_TRUE (bench.roll().keyStateChanged (false));
    const auto released = bench.postedMidi();
    int offs = 0, bends = 0;
    for (const auto& m : released)
    {
        offs += m.isNoteOff() ? 1 : 0;
        // 8192 is the centre of the 14-bit pitch wheel, so each release leaves its channel unbent.
        bends += m.isPitchWheel() && m.getPitchWheelValue() == 8192 ? 1 : 0;
    }
    EXPECT_EQ (offs, 2);
    EXPECT_EQ (bends, 2);
    EXPECT_FALSE (bench.roll().hasHeldKeyboardNotes());
}

TEST (KeyboardNotes, OctaveKeysStopAtTheEndsAndLettersNeverReachTheShortcuts)
{
    PhysicalKeys keys (allDown);
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.roll().state.audition.keyboardMidiOn = true;
    auto& octave = bench.state().quick.keyboardOctave;
    // + while a key sounds: its note ends (no bend) and the next key plays an octave higher.
    bench.typeKey ("Z");
    bench.postedMidi();
    bench.typeKey ("+");
    const auto shifted = bench.postedMidi();
    ASSERT_EQ (shifted.size(), 1u);
    EXPECT_TRUE (shifted[0].isNoteOff());
    EXPECT_EQ (shifted[0].getNoteNumber(), 36);
    EXPECT_FALSE (bench.roll().hasHeldKeyboardNotes());
    bench.typeKey ("X");
    const auto next = noteMessages (bench.postedMidi());
    // Z was 36 before the shift, so D an octave higher is 36 + 2 + 12 = 50.
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].getNoteNumber(), 50); // X is D in the octave above
    // Both loops press more often than there are octaves left, so the value runs into its ends, 8
    // and 0, and must stop there.
    for (int i = 0; i < 8; ++i)
        bench.typeKey ("+");
    EXPECT_EQ (octave, 8);
    for (int i = 0; i < 10; ++i)
        bench.typeKey ("-");
    EXPECT_EQ (octave, 0);

    // "r" is the quick ramp, "e" the Select tool: with keyboard MIDI on they play or do nothing.
    const int tool = bench.state().tool.tool;
    EXPECT_TRUE (bench.typeKey ("E"));
    EXPECT_TRUE (bench.typeKey ("9"));
    EXPECT_EQ (bench.state().tool.tool, tool);
    // Ctrl keeps the commands.
    const int id = bench.addNote (60, 1.0, 1.0);
    bench.state().selection.notes.insert (id);
    const auto before = *bench.note (id);
    EXPECT_TRUE (bench.typeKey ("R")); // plays a note; no quick ramp
    EXPECT_EQ (*bench.note (id), before);
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_TRUE (bench.typeKey ("Ctrl+R")); // the Ramp dialog still opens
    // A dialog found here proves that Ctrl+R got through to the command. It is cancelled and the
    // posted messages are run before the next key, so the cut below does not meet a dialog still
    // closing.
    auto* ramp = glimmerkey::pianoroll::rampSession::openDialog (bench.roll().editSessions());
    ASSERT_NE (ramp, nullptr);
    ramp->onCancel();
    glimmerkey::test::runPostedMessages();
    // X alone would play a note here. With Ctrl it cuts the selected note, and the undo brings it
    // back under the same id.
    EXPECT_TRUE (bench.typeKey ("Ctrl+X"));
    EXPECT_FALSE (bench.note (id).has_value());
    EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
    EXPECT_TRUE (bench.note (id).has_value());
}

TEST (KeyboardNotes, LosingFocusSilencesHeldNotesAndTheRollsChannels)
{
    PhysicalKeys keys (allDown);
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.roll().state.audition.keyboardMidiOn = true;
    bench.typeKey ("Z");
    bench.postedMidi();
    bench.roll().focusLost (juce::Component::focusChangedByMouseClick);
    const auto posted = bench.postedMidi();
    bool noteOff = false;
    int allOff = 0;
    for (const auto& m : posted)
    {
        // The note-off and the channel messages are gathered in a flag and a count, so the checks
        // do not depend on the order in which they were posted.
        noteOff = noteOff || (m.isNoteOff() && m.getNoteNumber() == 36);
        allOff += m.isAllNotesOff() ? 1 : 0;
    }
    EXPECT_TRUE (noteOff);
    EXPECT_EQ (allOff, 14); // channels 2 to 15
    EXPECT_FALSE (bench.roll().hasHeldKeyboardNotes());
}

TEST (KeyboardNotes, AKeyLetGoUnseenIsReleasedByTheTimer)
{
    PhysicalKeys keys (allDown);
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.roll().state.audition.keyboardMidiOn = true;
    bench.typeKey ("Z");
    // A tick while the key still reads as down must leave the note sounding; without this check a
    // timer that released everything would pass.
    bench.tick();
    EXPECT_TRUE (bench.roll().hasHeldKeyboardNotes());
    keys.set (allUp); // released while another window had the focus: no key-up reached the roll
    // No key change is reported here. The tick itself asks about the held key, finds it up and
    // releases the note.
    bench.tick();
    EXPECT_FALSE (bench.roll().hasHeldKeyboardNotes());
}

TEST (KeyboardNotes, AKeyHeldWhileRecordingBecomesANoteOfAtLeastAThirtySecond)
{
    struct Case
    {
        const char* name;
        bool recording;
        double heldBeats;
        double length; ///< the recorded note's, 0 for none
    };
    // A note's length is the playhead at the release less the playhead at the press. A tap of 0.01
    // beat is raised to 1/32, and a hold of 64 beats gives no note at all.
    const Case cases[] = {
        { "held two beats", true, 2.0, 2.0 },
        { "a tap", true, 0.01, 1.0 / 32.0 },
        { "stuck for 64 beats", true, 64.0, 0.0 },
        { "armed but not recording", false, 2.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PhysicalKeys keys (allDown);
        RollBench bench ({ 1000, 600, 1.0f, true });
        auto* processor = bench.processor();
        bench.roll().state.audition.keyboardMidiOn = true;
        // Armed in each case, so the recording flag below is what separates the last case from the
        // first: arming alone records nothing.
        processor->processorSettings().recordingArmed.store (true);
        processor->midiRecorder().setRecording (c.recording);
        auto& playhead = bench.state().transport.playheadBeat;
        // The note starts where the playhead is at the press, so it must be set before the key:
        // 3.0 here, then 3.0 plus the held beats before the release.
        playhead.store (3.0);
        EXPECT_TRUE (bench.typeKey ("Z"));
        playhead.store (3.0 + c.heldBeats);
        keys.set (allUp);
        EXPECT_TRUE (bench.roll().keyStateChanged (false));
        // The drain carries recorded notes over to the sequence, so it has to run before the notes
        // are copied out.
        processor->recordedNoteDrain().run();
        const auto notes = bench.sequence().copyNotes();
        if (c.length == 0.0)
        {
            EXPECT_TRUE (notes.empty());
            continue;
        }
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].noteNumber, 36);
        EXPECT_DOUBLE_EQ (notes[0].startBeat, 3.0);
        EXPECT_NEAR (notes[0].lengthBeats, c.length, 1e-9);
        EXPECT_EQ (notes[0].velocity, 100);
    }
}

TEST (HoldErase, TheKeyDownOverTheStampPanelErasesNothingUnderIt)
{
    // The keys start up so that the pointer can be put in place before a hold begins.
    PhysicalKeys keys (allUp);
    HoverPreference hover (true);
    RollBench bench;
    bench.showAround (0.0, 60.0);
    bench.state().tool.tool = glimmerkey::pianoroll::toolStamp;
    const auto panel = glimmerkey::pianoroll::currentStampPanel (bench.roll().context()).bounds;
    ASSERT_FALSE (panel.isEmpty());
    const auto geometry = bench.roll().context().surface.geometry();
    const auto centre = panel.getCentre();
    const double beat = geometry.xToBeat (centre.x);
    const int pitch = geometry.yToNoteNumber (centre.y);
    // The note reaches half a beat to each side of the panel's centre, so a pointer there is over
    // the panel and the note at once.
    const int under = bench.addNote (pitch, beat - 0.5, 1.0);

    struct Case
    {
        const char* name;
        bool overPanel;
    };
    // The order matters: the first case must leave the note in place for the second one to erase.
    for (const auto& c : { Case { "over the panel", true }, Case { "the panel gone", false } })
    {
        SCOPED_TRACE (c.name);
        glimmerkey::pianoroll::stampStateOf (bench.roll().context()).panelBounds = c.overPanel ? panel : juce::Rectangle<float>();
        bench.moveTo (beat, pitch);
        // Set again after the move, so the key press sees this case's bounds whatever the move did
        // to them.
        glimmerkey::pianoroll::stampStateOf (bench.roll().context()).panelBounds = c.overPanel ? panel : juce::Rectangle<float>();
        keys.set (allDown);
        // No move follows the key. With the hover preference on, pressing X acts at once on the
        // note under the resting pointer unless the panel covers it.
        EXPECT_TRUE (bench.typeKey ("X"));
        EXPECT_EQ (bench.note (under).has_value(), c.overPanel);
        // Ends the hold, so the next case begins a new one instead of carrying this one on.
        keys.set (allUp);
        bench.roll().keyStateChanged (false);
    }
}
