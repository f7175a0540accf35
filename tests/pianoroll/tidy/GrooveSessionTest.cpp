// The groove dialog's session through the roll: whole-track Keep live and Bake, the selection
// scope, Cancel, an empty sketch, and the roll closing meanwhile.
#include "dialogs/tidy/GrooveDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using dialogs::GrooveDialog;
using engines::GrooveSettings;
namespace gs = glimmerkey::pianoroll::grooveSession;

namespace
{
/** Eight 16th notes from beat 0, velocity 100. */
struct GrooveSessionFixture : ::testing::Test
{
    // Declared before the members below it, since sequence and sessions are references taken from
    // the bench while the members are initialised in this order.
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    std::vector<int> ids;
    std::vector<model::NoteData> before;
    pianoroll::RollSessions& sessions = bench.roll().editSessions();

    GrooveSessionFixture()
    {
        // Note i has pitch 60 + i and starts at 0.25 * i, so ids[3] is pitch 63 at beat 0.75. The
        // odd indexes are the offbeat 16ths a swing moves.
        for (int i = 0; i < 8; ++i)
            ids.push_back (bench.addNote (60 + i, 0.25 * i, 0.25));
        // Cleared once the notes exist, so undoDepth() in a test counts just the steps the test
        // makes, and before is the sketch every Cancel or undo is compared with.
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.tick();
    }

    // Looked up afresh at each call, because the answer turns null as soon as the dialog closes. A
    // pointer kept across Return, Escape or Bake would outlive that.
    GrooveDialog* dialog() { return gs::openDialog (sessions); }
    const GrooveSettings& rollGroove() { return bench.state().groove.current; }
    // Reads straight through the optional that findNote returns, so the id must still be in the
    // sketch.
    double start (int id) { return sequence.findNote (id)->startBeat; }

    /** Turns SWING to +100% as the knob would. */
    void swing (float amount)
    {
        // The dialog's own settings are written back before onChange hands the same values to the
        // session, so the two agree, as after a real turn of the knob. An amount of 1.0 stands for
        // +100%.
        auto s = dialog()->settings;
        s.swing = amount;
        dialog()->settings = s;
        dialog()->onChange (s);
    }

    void select (std::initializer_list<int> chosen)
    {
        // Replaces the selected ids but leaves primaryId as it was. Call it before opening the
        // dialog, which reports hasSelection as soon as it is open.
        bench.state().selection.notes.clear();
        for (int id : chosen)
            bench.state().selection.notes.insert (id);
        bench.tick();
    }
};
} // namespace

TEST_F (GrooveSessionFixture, KeepLiveGroovesEveryNoteAndTheGridAsOneUndoStep)
{
    ASSERT_TRUE (bench.typeKey ("Shift+G"));
    ASSERT_NE (dialog(), nullptr);
    EXPECT_TRUE (dialog()->settings.enabled);
    EXPECT_FALSE (dialog()->hasSelection);
    EXPECT_TRUE (bench.state().groove.dialogOpen);
    swing (1.0f);
    EXPECT_GT (start (ids[1]), 0.25) << "the offbeat 16th is pushed late";
    EXPECT_DOUBLE_EQ (start (ids[0]), 0.0) << "downbeats never move";
    EXPECT_TRUE (sequence.groove().active) << "the grid and playback follow the preview";
    // A preview rewrites the notes without adding an undo step; the step comes when the dialog is
    // accepted.
    EXPECT_EQ (sequence.undoDepth(), 0);
    // Kept to show that accepting leaves the offbeat exactly where the preview put it, rather than
    // grooving it a second time.
    const double swung = start (ids[1]);

    // Return acts as Keep live here: the dialog closes, the groove stays active and the whole
    // session becomes a single undo step.
    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (bench.state().groove.dialogOpen);
    EXPECT_DOUBLE_EQ (start (ids[1]), swung);
    EXPECT_FLOAT_EQ (rollGroove().swing, 1.0f);
    EXPECT_TRUE (sequence.groove().active) << "the groove keeps running";
    EXPECT_EQ (sequence.undoDepth(), 1);

    // That one step must hold the groove as well as the notes. Were only the notes undone,
    // straight notes would lie on a swung grid.
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_FALSE (sequence.groove().active) << "the undo step brings the straight grid back with the notes";
    // Delivers whatever is still posted while the bench and its roll are alive, instead of leaving
    // it for a later test.
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, BakeKeepsTheFeelInTheNotesAndStraightensTheGrid)
{
    bench.typeKey ("Shift+G");
    auto s = dialog()->settings;
    s.swing = 1.0f;
    // Accent shows up in velocity and swing in start times, so the bake is checked on both kinds
    // of change.
    s.accent = 0.5f;
    dialog()->settings = s;
    dialog()->onChange (s);
    // Bake must leave these notes untouched and only switch the groove off. The feel then lives in
    // the notes alone, with the grid straight under them.
    const auto previewed = sequence.copyNotes();
    dialog()->onBake();
    EXPECT_EQ (sequence.copyNotes(), previewed);
    EXPECT_NE (sequence.findNote (ids[1])->velocity, 100) << "accent baked into the offbeat";
    EXPECT_FALSE (sequence.groove().active);
    EXPECT_FALSE (rollGroove().enabled);
    EXPECT_EQ (sequence.undoDepth(), 1);
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, TheSelectionScopeMovesOnlyItsNotesAndLeavesTheRollsGroove)
{
    // Both chosen notes are offbeats, at 0.25 and 0.75. The one at 1.25 (ids[5]) is an offbeat
    // too, so it would move if the scope leaked.
    select ({ ids[1], ids[3] });
    bench.typeKey ("Shift+G");
    ASSERT_TRUE (dialog()->hasSelection);
    EXPECT_EQ (juce::String (dialog()->selectionLabel), "Selection - 2 notes");
    // The field and the callback are set as a pair, as a click on the scope control would leave
    // them; the callback is what makes the session groove again.
    dialog()->selectionScope = true;
    dialog()->onScopeChanged (true);
    swing (1.0f);
    EXPECT_GT (start (ids[1]), 0.25);
    EXPECT_DOUBLE_EQ (start (ids[5]), 1.25) << "offbeats outside the selection stay";
    EXPECT_FALSE (sequence.groove().active) << "the grid keeps the groove it had";

    // Back to the whole track: every note again, and the grid follows.
    dialog()->selectionScope = false;
    // No onChange follows: a change of scope by itself previews again with the swing already set.
    dialog()->onScopeChanged (false);
    EXPECT_GT (start (ids[5]), 1.25);
    EXPECT_TRUE (sequence.groove().active);
    // Narrowing the scope again must also take the preview off the notes that drop out: ids[5] was
    // past 1.25 a moment ago and is expected back at exactly 1.25 below.
    dialog()->selectionScope = true;
    dialog()->onScopeChanged (true);

    // With the selection scope, keeping the result changes just the chosen notes. The roll's own
    // groove stays off, and the three scope changes still add up to one undo step.
    dialog()->onKeepLive();
    EXPECT_GT (start (ids[3]), 0.75);
    EXPECT_DOUBLE_EQ (start (ids[5]), 1.25);
    EXPECT_FALSE (sequence.groove().active);
    EXPECT_FALSE (rollGroove().enabled);
    EXPECT_EQ (sequence.undoDepth(), 1);
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, APrimaryNoteAloneIsTheSelection)
{
    // The set of selected notes is emptied and only the primary id is left, so the dialog has to
    // fall back on that id to find its one note.
    bench.state().selection.notes.clear();
    bench.state().selection.primaryId = ids[2];
    bench.typeKey ("Shift+G");
    ASSERT_TRUE (dialog()->hasSelection);
    EXPECT_EQ (juce::String (dialog()->selectionLabel), "Selection - 1 note");
}

TEST_F (GrooveSessionFixture, ShiftGAgainLeavesTheOpenDialogAndItsPreviewAsTheyAre)
{
    ASSERT_TRUE (bench.typeKey ("Shift+G"));
    // Compared by address further down: a second dialog with equal settings would still fail the
    // test.
    auto* first = dialog();
    swing (1.0f);
    const auto previewed = sequence.copyNotes();
    EXPECT_TRUE (bench.typeKey ("Shift+G"));
    EXPECT_EQ (dialog(), first);
    EXPECT_FLOAT_EQ (dialog()->settings.swing, 1.0f);
    EXPECT_EQ (sequence.copyNotes(), previewed);
    dialog()->onCancel();
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, EscapePutsEveryNoteAndTheOldGrooveBack)
{
    GrooveSettings old;
    old.enabled = true;
    old.swing = 0.5f;
    old.stepsPerBeat = 4;
    // Goes through grooveLink, so that the sequence's groove is set along with the roll's; both
    // are checked after Escape. It has to leave the notes and the undo history alone, or the
    // comparison with before would fail.
    pianoroll::grooveLink::setGroove (bench.roll().context(), old);
    bench.typeKey ("Shift+G");
    auto s = dialog()->settings;
    EXPECT_FLOAT_EQ (s.swing, 0.5f) << "the dialog starts from the roll's groove";
    s.swing = 1.2f;
    s.accent = 1.0f;
    dialog()->settings = s;
    dialog()->onChange (s);
    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_FLOAT_EQ (rollGroove().swing, 0.5f);
    EXPECT_FLOAT_EQ (sequence.groove().swing, 0.5f);
    EXPECT_EQ (sequence.undoDepth(), 0);
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, ApplyingAnUntouchedActiveGrooveLeavesTheNotesWhereTheyWere)
{
    // Opening on notes that already carry a groove must not swing them again. Grooved twice, the
    // offbeats would end up later than they are now.
    GrooveSettings old;
    old.enabled = true;
    old.swing = 0.6f;
    pianoroll::grooveLink::setGroove (bench.roll().context(), old);
    // The notes already sit in that groove.
    auto inGroove = sequence.copyNotes();
    engines::applyGrooveToNotes (inGroove, old, false);
    sequence.replaceNotes (inGroove);
    // Read back from the sequence rather than taken from inGroove, so both sides of the comparison
    // have been through the store.
    const auto grooved = sequence.copyNotes();
    bench.typeKey ("Shift+G");
    dialog()->onKeepLive();
    const auto after = sequence.copyNotes();
    ASSERT_EQ (after.size(), grooved.size());
    // Start times are compared within a small tolerance, since taking a groove off and putting it
    // on again in floating point need not give the same last bits.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR (after[i].startBeat, grooved[i].startBeat, 1.0e-6);
    test::runPostedMessages();
}

TEST (GrooveSessionEmpty, AnEmptySketchOpensAndApplyInstallsTheGroove)
{
    RollBench bench;
    auto& sessions = bench.roll().editSessions();
    auto* dialog = gs::open (sessions, bench.roll().context());
    ASSERT_NE (dialog, nullptr);
    EXPECT_FALSE (dialog->hasNotes);
    dialog->settings.swing = 1.0f;
    dialog->onChange (dialog->settings);
    // Bake refuses: there is nothing to bake.
    test::ComponentBench (*dialog).click (dialog->bakeBounds.getCentre().roundToInt());
    // The dialog is still there, so the click on Bake did not close it.
    EXPECT_NE (gs::openDialog (sessions), nullptr);
    dialog->onKeepLive();
    EXPECT_EQ (gs::openDialog (sessions), nullptr);
    EXPECT_TRUE (bench.sequence().groove().active);
    // The groove is installed, yet no undo step is made: unlike in the tests with notes, there was
    // no note to change.
    EXPECT_EQ (bench.sequence().undoDepth(), 0);
    test::runPostedMessages();
}

TEST (GrooveSessionClosing, ClosingTheRollWithTheDialogOpenKeepsEveryOtherEdit)
{
    // Lives outside the inner block, so it outlasts the roll and can be examined once the roll's
    // destructor has dealt with the open dialog.
    model::NoteSequence sequence;
    const int a = sequence.createNote (60, 0.25, 0.25);
    const int b = sequence.createNote (62, 0.75, 0.25);
    int added = -1;
    {
        PianoRollEditor roll (&sequence);
        roll.setSize (1000, 600);
        auto* dialog = gs::open (roll.editSessions(), roll.context());
        ASSERT_NE (dialog, nullptr);
        dialog->settings.swing = 1.0f;
        dialog->onChange (dialog->settings);
        EXPECT_GT (sequence.findNote (a)->startBeat, 0.25);
        // One note is added and one removed while the preview is on. Closing must therefore put
        // back each grooved note by itself; restoring the whole list as opened would lose the new
        // note and bring b back.
        added = sequence.createNote (70, 12.0, 1.0);
        sequence.removeNote (b);
    }
    EXPECT_DOUBLE_EQ (sequence.findNote (a)->startBeat, 0.25);
    EXPECT_FALSE (sequence.groove().active);
    EXPECT_TRUE (sequence.findNote (added).has_value());
    EXPECT_FALSE (sequence.findNote (b).has_value());
    test::runPostedMessages();
}

TEST_F (GrooveSessionFixture, AGrooveFromABrokenFileOpensWithinItsRanges)
{
    // Each field holds something out of range: not a number, infinite, negative, zero, too large,
    // or a list that is far too long.
    GrooveSettings broken;
    broken.enabled = true;
    broken.swing = std::numeric_limits<float>::quiet_NaN();
    broken.tighten = 7.0f;
    broken.accent = -std::numeric_limits<float>::infinity();
    broken.stepsPerBeat = -3;
    broken.cycleBeats = 0.0;
    broken.stepOffsets.assign (10000, std::numeric_limits<float>::quiet_NaN());
    // Written straight into the roll's state, so it is the opening of the dialog that has to bring
    // the values into range.
    bench.state().groove.current = broken;
    bench.typeKey ("Shift+G");
    ASSERT_NE (dialog(), nullptr);
    // A reference into the open dialog, so it may be read only until onCancel closes it.
    const auto& s = dialog()->settings;
    // Not-a-number and minus infinity become 0, tighten 7 is held at 1, -3 steps per beat become
    // 1, a cycle of zero beats becomes 4, and the 10000 offsets are cut to maxGrooveSteps.
    EXPECT_FLOAT_EQ (s.swing, 0.0f);
    EXPECT_FLOAT_EQ (s.tighten, 1.0f);
    EXPECT_FLOAT_EQ (s.accent, 0.0f);
    EXPECT_EQ (s.stepsPerBeat, 1);
    EXPECT_DOUBLE_EQ (s.cycleBeats, 4.0);
    EXPECT_EQ (s.stepOffsets.size(), pianoroll::grooveSession::maxGrooveSteps);
    // The preview is on at this point, so a bad value that slipped through would show in the notes
    // as a start that is not finite or a velocity outside 1 to 127.
    for (const auto& n : sequence.copyNotes())
    {
        EXPECT_TRUE (std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats));
        EXPECT_GE (n.velocity, 1);
        EXPECT_LE (n.velocity, 127);
    }
    dialog()->onCancel();
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runPostedMessages();
}

TEST (GrooveSessionOpening, TheHeaderBarsGroovePillOpensTheDialog)
{
    RollBench bench;
    bench.tick();
    const auto pill = bench.roll().surface().layout().boundsOf ("groovePill");
    // Stops here if the pill has no area, since a press at the centre of an empty rectangle would
    // prove nothing.
    ASSERT_FALSE (pill.isEmpty());
    bench.pressAt (pill.getCentre().roundToInt());
    bench.release();
    EXPECT_NE (gs::openDialog (bench.roll().editSessions()), nullptr);
    gs::openDialog (bench.roll().editSessions())->onCancel();
    test::runPostedMessages();
}

namespace
{
/** The dialog is modeless: the roll's keys go on editing beside it. Run with a preview that
    leaves the notes where they are (the dialog as it opens) and with one that swings them. */
struct GrooveUndoBeside : GrooveSessionFixture, ::testing::WithParamInterface<float>
{
    /** The notes less the one of this id. */
    static std::vector<model::NoteData> othersThan (std::vector<model::NoteData> notes, int id)
    {
        // remove_if keeps the order of the remaining notes, so two lists stripped of the same id
        // can be compared element by element.
        notes.erase (std::remove_if (notes.begin(), notes.end(), [id] (const auto& n) { return n.id == id; }), notes.end());
        return notes;
    }
};
} // namespace

TEST_P (GrooveUndoBeside, UndoAndRedoGiveBackEachSketchAndKeepTheEditsMadeBesideTheDialog)
{
    const int nudged = ids[3];
    // The middle of ids[3]: it has pitch 63 and runs from 0.75 to 1.0, so the press lands at
    // 0.875.
    bench.pressOnNote (0.75 + 0.125, 63);
    bench.release();
    ASSERT_TRUE (bench.state().selection.notes.contains (nudged));
    bench.typeKey ("Shift+Up"); // before the dialog opens
    ASSERT_EQ (sequence.undoDepth(), 1);

    const auto pill = bench.roll().surface().layout().boundsOf ("groovePill");
    bench.pressAt (pill.getCentre().roundToInt());
    bench.release();
    ASSERT_NE (dialog(), nullptr);
    // At 0 onChange is not called at all, which leaves the dialog's opening preview in place.
    if (GetParam() != 0.0f)
        swing (GetParam());
    const auto opened = sequence.copyNotes();

    bench.typeKey ("Right");
    const auto right = sequence.copyNotes();
    bench.typeKey ("Shift+Up");
    const auto up = sequence.copyNotes();
    // One step from before the dialog and two from beside it; the preview itself adds none.
    ASSERT_EQ (sequence.undoDepth(), 3);
    // Makes sure each key really changed the sketch. Otherwise the undo checks below would pass
    // without showing anything.
    ASSERT_FALSE (right == opened);
    ASSERT_FALSE (up == right);

    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (sequence.copyNotes() == right) << "the undo of the second edit keeps the first";
    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (sequence.copyNotes() == opened);
    bench.typeKey ("Ctrl+Z");
    // The edit from before the dialog opened goes back on its note; the others keep the preview.
    EXPECT_TRUE (*sequence.findNote (nudged) == test::sessions::noteIn (before, nudged));
    EXPECT_TRUE (othersThan (sequence.copyNotes(), nudged) == othersThan (opened, nudged));

    // Redo climbs back through the same three sketches. The first one must return the nudged note
    // to its previewed state, not merely to its state before the dialog opened.
    bench.typeKey ("Ctrl+Y");
    EXPECT_TRUE (sequence.copyNotes() == opened);
    bench.typeKey ("Ctrl+Y");
    EXPECT_TRUE (sequence.copyNotes() == right);
    bench.typeKey ("Ctrl+Y");
    EXPECT_TRUE (sequence.copyNotes() == up);
    dialog()->onCancel();
    test::runPostedMessages();
}

// 0 runs the test with the dialog as it opens, 1 with a full swing previewed.
INSTANTIATE_TEST_SUITE_P (StillAndSwung, GrooveUndoBeside, ::testing::Values (0.0f, 1.0f));
