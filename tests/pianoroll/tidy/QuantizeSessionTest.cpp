// The quantize dialog's session through the roll: Shift+Q, the live preview, Cancel and Apply,
// the repeat key, the CC lane lock, and the roll closing or the selection changing meanwhile.
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using dialogs::QuantizeDialog;
using engines::QuantizeSettings;
namespace qs = glimmerkey::pianoroll::quantizeSession;

namespace
{
/** Four notes off the 1/16 grid; the first two are selected. */
struct QuantizeSessionFixture : ::testing::Test
{
    // Declared first because `sequence`, `ids` and `sessions` below are all initialised from it,
    // and members are built in declaration order.
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    // On a grid of 0.25 beat the nearest lines are 1.25, 2.0, 3.25 and 4.0, so two notes move
    // later and two earlier; the exact starts expected below come from these.
    std::vector<int> ids { bench.addNote (60, 1.13, 0.5), bench.addNote (62, 2.05, 0.5), bench.addNote (64, 3.2, 0.5),
                           bench.addNote (65, 4.1, 0.5) };
    std::vector<model::NoteData> before;
    pianoroll::RollSessions& sessions = bench.roll().editSessions();

    QuantizeSessionFixture()
    {
        // Adding the notes must not count: with the history emptied here, the undo depths the
        // tests expect start from 0.
        sequence.clearHistory();
        before = sequence.copyNotes();
        select ({ ids[0], ids[1] });
    }

    // Replaces the whole selection rather than adding to it; an empty list leaves nothing
    // selected.
    void select (std::initializer_list<int> chosen)
    {
        bench.state().selection.notes.clear();
        for (int id : chosen)
            bench.state().selection.notes.insert (id);
        bench.tick();
    }

    // Looked up afresh at each call, so it turns null as soon as the session closes; a pointer
    // kept from earlier would not show that.
    QuantizeDialog* dialog() { return qs::openDialog (sessions); }
    double start (int id) { return sequence.findNote (id)->startBeat; }
    double startBefore (int id)
    {
        for (const auto& n : before)
            if (n.id == id)
                return n.startBeat;
        // An id missing from the snapshot gives a start that none of the notes has, so a
        // comparison with it fails.
        return -1.0;
    }

    /** Sets the dialog to a fixed 1/16 start grid at full strength, as a user would pick it. */
    void fullStrengthSixteenths()
    {
        // Needs an open dialog, since the pointer is used unchecked. The settings go both into the
        // dialog, where a later Apply finds them, and through `onChange`, which runs the preview.
        auto s = dialog()->settings;
        s.startGridAuto = false;
        s.startGrid = 4;
        s.startStrength = 1.0f;
        dialog()->settings = s;
        dialog()->onChange (s);
    }
};
} // namespace

TEST_F (QuantizeSessionFixture, ShiftQPreviewsOnTheSelectionAndCancelPutsEverythingBack)
{
    ASSERT_TRUE (bench.typeKey ("Shift+Q"));
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->getParentComponent(), &bench.roll());
    EXPECT_EQ (dialog()->getWidth(), (int) (568 * QuantizeDialog::scaleFactor (prefs::Preferences::instance())));
    // The first preview runs at once, with no undo step; notes outside the selection stay.
    EXPECT_NE (start (ids[0]), startBefore (ids[0]));
    EXPECT_DOUBLE_EQ (start (ids[2]), startBefore (ids[2]));
    EXPECT_EQ (sequence.undoDepth(), 0);

    fullStrengthSixteenths();
    // 1.13 / 0.25 = 4.52 rounds to 5 steps, which is 1.25; 2.05 / 0.25 = 8.2 rounds to 8 steps,
    // which is 2.0.
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25);
    EXPECT_DOUBLE_EQ (start (ids[1]), 2.0);
    EXPECT_DOUBLE_EQ (bench.roll().notes().findById (ids[0])->startBeat, 1.25) << "the roll shows the preview";
    auto s = dialog()->settings;
    s.startStrength = 0.5f;
    dialog()->onChange (s);
    // Half of the 0.12 from 1.13 to 1.25. Each preview is worked out from the notes as the dialog
    // opened on them: one that built on the last preview would find the note already on its line
    // and leave it at 1.25.
    EXPECT_NEAR (start (ids[0]), 1.13 + 0.06, 1.0e-9);

    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    test::runPostedMessages();
}

TEST_F (QuantizeSessionFixture, ShiftQAgainLeavesTheOpenDialogAndItsPreviewAsTheyAre)
{
    ASSERT_TRUE (bench.typeKey ("Shift+Q"));
    auto* first = dialog();
    fullStrengthSixteenths();
    // Moves the selection off the previewed notes, so a second Shift+Q that started a new session
    // would show up as a changed dialog, a lost preview or a moved third note.
    select ({ ids[2] });
    EXPECT_TRUE (bench.typeKey ("Shift+Q"));
    EXPECT_EQ (dialog(), first);
    EXPECT_EQ (dialog()->settings.startStrength, 1.0f);
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25) << "the preview stays";
    EXPECT_DOUBLE_EQ (start (ids[2]), startBefore (ids[2]));
    dialog()->onCancel();
    test::runPostedMessages();

    // With nothing selected the key opens nothing.
    select ({});
    // The key counts as handled even when there is nothing to quantize.
    EXPECT_TRUE (bench.typeKey ("Shift+Q"));
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (QuantizeSessionFixture, ApplyIsOneUndoStepAndQRepeatsItOnANewSelection)
{
    bench.typeKey ("Shift+Q");
    fullStrengthSixteenths();
    EXPECT_TRUE (dialog()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25);
    test::runPostedMessages();

    select ({ ids[2], ids[3] });
    EXPECT_TRUE (bench.typeKey ("Q"));
    EXPECT_EQ (dialog(), nullptr) << "no dialog once settings are remembered";
    EXPECT_EQ (sequence.undoDepth(), 2);
    // The remembered 1/16 grid at full strength: 3.2 / 0.25 = 12.8 rounds to 13 steps, and 4.1 /
    // 0.25 = 16.4 to 16.
    EXPECT_DOUBLE_EQ (start (ids[2]), 3.25);
    EXPECT_DOUBLE_EQ (start (ids[3]), 4.0);

    bench.typeKey ("Ctrl+Z");
    // The first undo takes back the repeat alone; the notes of the dialog's Apply stay quantized
    // until the second.
    EXPECT_DOUBLE_EQ (start (ids[2]), startBefore (ids[2]));
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);

    // Nothing selected: Q does nothing.
    select ({});
    bench.typeKey ("Q");
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (QuantizeSessionFixture, QBeforeAnyApplyOpensTheDialogAndWithItOpenApplies)
{
    bench.typeKey ("Q");
    ASSERT_NE (dialog(), nullptr);
    // Opened by Q, the dialog only previews, so no step is recorded until the second Q below.
    EXPECT_EQ (sequence.undoDepth(), 0);
    fullStrengthSixteenths();
    bench.typeKey ("Q");
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25);
    test::runPostedMessages();
}

TEST_F (QuantizeSessionFixture, ANewDialogStartsFromTheLastApplyWithoutHumanizing)
{
    bench.typeKey ("Shift+Q");
    auto s = dialog()->settings;
    s.startGridAuto = false;
    s.startGrid = 2;
    s.endStrength = 0.4f;
    s.anchorEnd = true;
    s.humanize = true;
    s.swing = 0.5f;
    dialog()->settings = s;
    // Called with no `onChange` before it, so Apply has to read the settings held by the dialog
    // itself.
    dialog()->onApply();
    test::runPostedMessages();

    bench.typeKey ("Shift+Q");
    ASSERT_NE (dialog(), nullptr);
    const auto& again = dialog()->settings;
    EXPECT_FALSE (again.startGridAuto);
    EXPECT_EQ (again.startGrid, 2);
    EXPECT_FLOAT_EQ (again.endStrength, 0.4f);
    EXPECT_TRUE (again.anchorEnd);
    // Humanize and swing were both on in the applied settings but start off again, while grid, end
    // strength and end anchor carry over.
    EXPECT_FALSE (again.humanize);
    EXPECT_FLOAT_EQ (again.swing, 0.0f);
    EXPECT_TRUE (again.enabled);
}

TEST_F (QuantizeSessionFixture, TheInferredGridsReachTheDialogAfterEachPreview)
{
    // Eight notes on the 8ths of four beats: Auto infers 1/8.
    std::vector<int> eighths;
    // Starts run from 10.0 to 13.5, half a beat apart, which is two grid steps to a beat: the 2
    // expected as the inferred grid.
    for (int i = 0; i < 8; ++i)
        eighths.push_back (bench.addNote (70, 10.0 + 0.5 * i, 0.25));
    bench.state().selection.notes.clear();
    for (int id : eighths)
        bench.state().selection.notes.insert (id);
    bench.tick();
    bench.typeKey ("Shift+Q");
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->inferredStartGrid, 2);
    EXPECT_EQ (QuantizeDialog::pillForGrid (dialog()->inferredStartGrid), 2) << "\"1/8\" is ringed";
}

TEST_F (QuantizeSessionFixture, LockedLanePointsMoveWithTheirNotesOnlyAtApply)
{
    const int lane = sequence.addCCLane (1, "Mod");
    // Inside the first note's span, inside both notes' spans (none overlap here), and outside.
    sequence.setCCLanePoints (lane, { { 1.2, 0.3 }, { 1.5, 0.6 }, { 2.3, 0.7 }, { 6.0, 0.9 } });
    bench.tick();
    auto& panel = bench.state().panels.expression;
    // Shows the new CC lane in the panel, so that the lock set below has a lane to act on.
    panel.laneKind = 4;
    panel.laneId = lane;
    bench.roll().context().registries.folderStates.get<pianoroll::LanesState>().ccLockToNotes = true;
    // Drops the steps of adding and filling the lane, leaving Apply's as the only one counted.
    sequence.clearHistory();
    const auto lanesBefore = sequence.copyCCLanes();

    bench.typeKey ("Shift+Q");
    fullStrengthSixteenths();
    EXPECT_EQ (sequence.copyCCLanes()[0].points.size(), 4u);
    EXPECT_DOUBLE_EQ (sequence.copyCCLanes()[0].points[0].time, 1.2) << "previews leave the lanes alone";
    dialog()->onApply();
    const auto points = sequence.copyCCLanes()[0].points;
    ASSERT_EQ (points.size(), 4u);
    // A point takes the shift of the note whose span holds it: 1.2 and 1.5 lie in 1.13 to 1.63 and
    // move by +0.12, 2.3 lies in 2.05 to 2.55 and moves by -0.05, and 6.0 is past every note.
    EXPECT_NEAR (points[0].time, 1.2 + 0.12, 1.0e-9);
    EXPECT_NEAR (points[1].time, 1.5 + 0.12, 1.0e-9);
    EXPECT_NEAR (points[2].time, 2.3 - 0.05, 1.0e-9);
    EXPECT_DOUBLE_EQ (points[3].time, 6.0);
    // Notes and lane points share one step, so the single undo below brings both back.
    EXPECT_EQ (sequence.undoDepth(), 1);

    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.copyCCLanes()[0].points.size(), lanesBefore[0].points.size());
    EXPECT_DOUBLE_EQ (sequence.copyCCLanes()[0].points[1].time, 1.5);
    test::runPostedMessages();
}

TEST_F (QuantizeSessionFixture, ASelectionChangingWhileOpenDoesNotWidenTheSession)
{
    bench.typeKey ("Shift+Q");
    select ({ ids[2], ids[3] });
    // Deletes a note the session is holding, behind the dialog's back; the preview and Apply that
    // follow must cope with its absence.
    sequence.removeNote (ids[1]);
    fullStrengthSixteenths();
    EXPECT_DOUBLE_EQ (start (ids[0]), 1.25);
    EXPECT_DOUBLE_EQ (start (ids[2]), startBefore (ids[2])) << "only the notes of the opening are previewed";
    dialog()->onApply();
    EXPECT_FALSE (sequence.findNote (ids[1]).has_value()) << "a note deleted meanwhile stays deleted";
    EXPECT_DOUBLE_EQ (start (ids[3]), startBefore (ids[3]));
    test::runPostedMessages();
}

TEST (QuantizeSessionClosing, ClosingTheRollWithTheDialogOpenKeepsEveryOtherEdit)
{
    model::NoteSequence sequence;
    const int a = sequence.createNote (60, 1.13, 0.5);
    const int b = sequence.createNote (62, 2.05, 0.5);
    const int c = sequence.createNote (64, 5.0, 0.5);
    const auto before = sequence.copyNotes();
    // Set inside the block but declared here, so the note can be looked up once the roll is gone.
    int added = -1;
    {
        // The inner block destroys the roll with its dialog still open, while the sequence lives
        // on to be checked.
        PianoRollEditor roll (&sequence);
        roll.setSize (1000, 600);
        roll.state.selection.notes = { a, b };
        auto* dialog = qs::open (roll.editSessions(), roll.context());
        ASSERT_NE (dialog, nullptr);
        auto s = dialog->settings;
        s.startStrength = 1.0f;
        dialog->onChange (s);
        // Makes sure the preview really moved the note; otherwise the checks after the block would
        // pass with nothing put back.
        EXPECT_NE (sequence.findNote (a)->startBeat, 1.13);
        // Two edits outside the session, made during the preview. Putting back a full copy of the
        // opening notes would lose the added one and revive the deleted one.
        added = sequence.createNote (70, 12.0, 1.0);
        sequence.removeNote (c);
    }
    EXPECT_DOUBLE_EQ (sequence.findNote (a)->startBeat, 1.13);
    EXPECT_DOUBLE_EQ (sequence.findNote (b)->startBeat, 2.05);
    EXPECT_TRUE (sequence.findNote (added).has_value());
    EXPECT_FALSE (sequence.findNote (c).has_value());
    test::runPostedMessages();
}

TEST (QuantizeSeed, HashesTheIdsInListOrder)
{
    std::vector<model::NoteData> notes (2);
    notes[0].id = 3;
    notes[1].id = 7;
    std::uint32_t h = 2166136261u;
    // The expected seed, built by hand: each id is XORed in, then multiplied, in 32-bit unsigned
    // arithmetic that wraps on overflow.
    for (std::uint32_t id : { 3u, 7u })
        h = (h ^ id) * 16777619u;
    EXPECT_EQ (qs::seedOf (notes), h);
    // The same two ids the other way round must give another seed, so a caller has to keep the
    // list order stable to get the same seed again.
    std::swap (notes[0], notes[1]);
    EXPECT_NE (qs::seedOf (notes), h);
    // With no notes the loop never runs and the starting value comes back unchanged.
    EXPECT_EQ (qs::seedOf ({}), 2166136261u);
}
