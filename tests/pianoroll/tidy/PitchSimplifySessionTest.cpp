// The pitch simplify sessions through the roll: Ctrl+Q on notes and on a span of points, the
// live preview, Apply as one undo step, Cancel, the remembered settings, the fallbacks, and edits
// made to the notes while the dialog is open.
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/PitchSimplifySession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using dialogs::PitchSimplifyDialog;
namespace ps = glimmerkey::pianoroll::pitchSimplifySession;

namespace
{
/** A note whose pitch curve is a wobble of `count` straight points. */
std::vector<model::PitchPoint> wobble (int count)
{
    // The count must be at least 2, because times are divided by count - 1 to run from 0 to 1
    // inclusive.
    std::vector<model::PitchPoint> points;
    for (int i = 0; i < count; ++i)
    {
        model::PitchPoint p;
        p.time = (double) i / (count - 1);
        // A ripple of at most 0.02 that a simplify can drop, plus a jump of 2 past the middle that
        // is real shape. With 24 points the jump falls between index 12 and 13.
        p.pitch = 0.02 * std::sin (i * 1.7) + (i > count / 2 ? 2.0 : 0.0);
        points.push_back (p);
    }
    return points;
}

// Notes a and b carry curves of 24 and 12 points and are both selected; plain has no curve. The
// notes are added in member initialisers, so the bench has to be declared first.
struct PitchSimplifyFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    int a = bench.addNote (60, 0.0, 2.0), b = bench.addNote (64, 4.0, 2.0), plain = bench.addNote (67, 8.0, 1.0);
    std::vector<model::NoteData> before;
    pianoroll::RollSessions& sessions = bench.roll().editSessions();

    PitchSimplifyFixture()
    {
        // A static member shared by all dialogs, reset here so that one test's choice does not
        // reach the next.
        PitchSimplifyDialog::advancedShown = false;
        sequence.setPitchPoints (a, wobble (24));
        sequence.setPitchPoints (b, wobble (12));
        sequence.clearHistory();
        // Tests index this copy directly: before[0] is a and before[1] is b.
        before = sequence.copyNotes();
        bench.state().selection.notes = { a, b };
        bench.tick();
    }

    // Null whenever no dialog is open, so tests also use it to check that one has closed.
    PitchSimplifyDialog* dialog() { return ps::openDialog (sessions); }
    std::size_t pointsOf (int id) { return sequence.findNote (id)->pitchPoints.size(); }
};
} // namespace

TEST_F (PitchSimplifyFixture, CtrlQPreviewsLiveAndCancelPutsThePointsBack)
{
    ASSERT_TRUE (bench.typeKey ("Ctrl+Q"));
    ASSERT_NE (dialog(), nullptr);
    EXPECT_LT (pointsOf (a), 24u) << "the first preview runs at once";
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_EQ (dialog()->noteCount, 2);
    // 24 points of a plus 12 of b.
    EXPECT_EQ (dialog()->pointsBefore, 36);
    EXPECT_EQ (dialog()->pointsAfter, (int) (pointsOf (a) + pointsOf (b)));

    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0) << "a cancelled dialog leaves no step behind";
    test::runPostedMessages();
}

TEST_F (PitchSimplifyFixture, ApplyIsOneUndoStepAndTheSettingsComeBackNextTime)
{
    bench.typeKey ("Ctrl+Q");
    dialog()->settings.mode = 1;
    dialog()->settings.strength = 1.0;
    // Writing the fields does not run the preview by itself; this call does, so it must come after
    // them.
    dialog()->notifyChanged();
    const auto simplified = sequence.findNote (a)->pitchPoints;
    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (sequence.findNote (a)->pitchPoints, simplified);
    EXPECT_EQ (sequence.undoDepth(), 1);
    test::runPostedMessages();

    // Undo brings back the notes but not the dialog's settings, which is why the next opening
    // still shows mode 1 and strength 1.0.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);

    bench.typeKey ("Ctrl+Q");
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->settings.mode, 1);
    EXPECT_DOUBLE_EQ (dialog()->settings.strength, 1.0);
}

TEST_F (PitchSimplifyFixture, AnOpenDialogIsNeverReplacedByAnotherLaunch)
{
    bench.typeKey ("Ctrl+Q");
    auto* first = dialog();
    // Moved away from what the dialog opened with, so that a second launch starting over would
    // show in the notes.
    first->settings.strength = 0.9;
    first->notifyChanged();
    const auto previewed = sequence.copyNotes();
    bench.typeKey ("Ctrl+Q");
    EXPECT_EQ (dialog(), first);
    EXPECT_EQ (sequence.copyNotes(), previewed);
}

TEST_F (PitchSimplifyFixture, ASpanOfPointsIsSimplifiedAsANoteOfItsOwn)
{
    auto& points = bench.state().selection.points;
    // Three picked points mark a span from the first to the last: 4 to 14 inclusive, which is the
    // 11 points counted below.
    for (int i : { 4, 9, 14 })
        points.insert (a, i);
    // With the notes still selected there would be two candidates for the key; emptied, only the
    // points are left.
    bench.state().selection.notes.clear();
    ASSERT_TRUE (bench.typeKey ("Ctrl+Q"));
    ASSERT_NE (dialog(), nullptr);
    const auto now = sequence.findNote (a)->pitchPoints;
    const auto& old = before[0].pitchPoints;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (now[(size_t) i], old[(size_t) i]) << "points before the span stay";
    // Counted from the back, because thinning the span shifts the index of every point after it.
    EXPECT_EQ (now.back(), old.back()) << "points after the span stay";
    EXPECT_LT (now.size(), old.size());
    EXPECT_EQ (dialog()->noteCount, 1);
    EXPECT_EQ (dialog()->pointsBefore, 11);
    EXPECT_EQ (sequence.findNote (b)->pitchPoints, before[1].pitchPoints);
    dialog()->onCancel();
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runPostedMessages();
}

TEST_F (PitchSimplifyFixture, ApplyingASpanEmptiesThePointSelectionWhoseIndicesMoved)
{
    auto& selection = bench.state().selection;
    for (int i : { 4, 9, 14 })
        selection.points.insert (a, i);
    // A selected segment is held by index just like a point, so it has to be dropped along with
    // them.
    selection.segments.insert (a, 9);
    selection.notes.clear();
    ASSERT_TRUE (bench.typeKey ("Ctrl+Q"));
    ASSERT_NE (dialog(), nullptr);
    dialog()->onApply();
    // After Apply the curve is shorter, so an old index such as 14 could name a different point or
    // none.
    EXPECT_TRUE (selection.points.empty());
    EXPECT_TRUE (selection.segments.empty());
    EXPECT_LT (pointsOf (a), 24u);
    test::runPostedMessages();
}

TEST_F (PitchSimplifyFixture, NothingToSimplifySaysSo)
{
    // This note never got a pitch curve, so no dialog opens and the toast gives the reason.
    bench.state().selection.notes = { plain };
    bench.tick();
    EXPECT_TRUE (bench.typeKey ("Ctrl+Q"));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (bench.toast(), "Nothing to simplify: selection has fewer than 3 pitch points");
}

TEST_F (PitchSimplifyFixture, OtherEditsOfTheNotesWhileOpenSurviveCancelAndApply)
{
    bench.typeKey ("Ctrl+Q");
    // The note is moved and a new one drawn while the dialog is open.
    auto moved = *sequence.findNote (a);
    moved.startBeat = 1.5;
    moved.velocity = 33;
    // The copy written back holds the thinned curve of the preview. Cancel must still find the 24
    // original points while keeping the new start and velocity.
    sequence.replaceNote (a, moved);
    const int added = sequence.createNote (72, 12.0, 1.0);
    dialog()->settings.strength = 0.2;
    // Previews once more after the outside edit, which must change the curve without bringing back
    // the old start or velocity.
    dialog()->notifyChanged();
    dialog()->onCancel();
    EXPECT_DOUBLE_EQ (sequence.findNote (a)->startBeat, 1.5);
    EXPECT_EQ (sequence.findNote (a)->velocity, 33);
    EXPECT_EQ (sequence.findNote (a)->pitchPoints, before[0].pitchPoints);
    EXPECT_TRUE (sequence.findNote (added).has_value());
    test::runPostedMessages();
}

TEST (PitchSimplifyClosing, ClosingTheRollWithTheDialogOpenKeepsEveryOtherEdit)
{
    // Outlives the roll in the block below, so the notes can be checked after the roll is
    // destroyed with its dialog still open.
    model::NoteSequence sequence;
    const int a = sequence.createNote (60, 0.0, 2.0);
    sequence.setPitchPoints (a, wobble (20));
    const auto points = sequence.findNote (a)->pitchPoints;
    int added = -1;
    {
        PianoRollEditor roll (&sequence);
        roll.setSize (1000, 600);
        // Set directly on the roll, as there is no bench here; openOnSelection works from this
        // selection.
        roll.state.selection.notes = { a };
        ASSERT_NE (ps::openOnSelection (roll.editSessions(), roll.context()), nullptr);
        EXPECT_LT (sequence.findNote (a)->pitchPoints.size(), points.size());
        added = sequence.createNote (70, 12.0, 1.0);
    }
    // The roll's end counts as a cancel for the thinned curve, while the note added meanwhile
    // stays.
    EXPECT_EQ (sequence.findNote (a)->pitchPoints, points);
    EXPECT_TRUE (sequence.findNote (added).has_value());
    test::runPostedMessages();
}
