// The tune sessions through the roll, with a stand-in dialog that answers as the tune dialog
// does: whole notes and points of other notes retuned as one undo step, the points form, the
// remembered tuning repeated by the Tune action, and the N-EDO grid.
#include "dialogs/tidy/TuneDialogFace.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/TuneSession.h"
#include "support/MessagePump.h"
#include "theory/TuningDefinition.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace ts = glimmerkey::pianoroll::tuneSession;

namespace
{
/** Answers with a chosen tuning, root and reference; remembers the notes it was shown. */
struct StandInTuneDialog : dialogs::TuneDialogFace
{
    // The same list the tests read from theory::builtInTunings(), so an index set in tuning names
    // the same entry in both.
    std::vector<theory::TuningDefinition> list = theory::builtInTunings();
    std::vector<model::NoteData> shown;
    int tuning = 0, root = 0;
    bool automatic = false;
    double reference = 440.0;

    void setNotes (std::vector<model::NoteData> notes) override { shown = std::move (notes); }
    const std::vector<theory::TuningDefinition>& tunings() const override { return list; }
    int chosenTuning() const override { return tuning; }
    int chosenRoot() const override { return root; }
    bool automaticRoot() const override { return automatic; }
    double referenceHz() const override { return reference; }
};

/** A tuning of the built-in list that moves an E (key 64) off 12-TET with root C. */
int tuningThatMovesE (const std::vector<theory::TuningDefinition>& list)
{
    // Takes the first entry that shifts key 64 by more than 5 cents either way: an offset of -13.7
    // passes, one of 2 does not. The margin matters because some later checks only ask that a
    // pitch has changed.
    for (int i = 0; i < (int) list.size(); ++i)
        if (std::abs (list[(size_t) i].centsOffset (64, 0, 440.0)) > 5.0)
            return i;
    return -1;
}

struct TuneFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    int c = bench.addNote (60, 0.0, 1.0), e = bench.addNote (64, 1.0, 1.0), g = bench.addNote (67, 2.0, 1.0);
    std::vector<model::NoteData> before;
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    // Not owned: the unique_ptr goes to the caller of makeDialog, so this may be used only while
    // that dialog is open. Opening another dialog points it at the new one.
    StandInTuneDialog* made = nullptr;
    int major = -1;

    TuneFixture()
    {
        bench.roll().context().registries.folderStates.get<pianoroll::TuneLinks>().makeDialog = [this] {
            auto d = std::make_unique<StandInTuneDialog>();
            made = d.get();
            return d;
        };
        // The G carries three pitch points, of which two are selected on their own.
        std::vector<model::PitchPoint> points (3);
        // Over G (67) the points at times 0, 0.5 and 1 sound at 64, 67.5 and 64, so the outer two
        // land on the E that the chosen tuning moves.
        for (int i = 0; i < 3; ++i)
        {
            points[(size_t) i].time = i / 2.0;
            points[(size_t) i].pitch = i == 1 ? 0.5 : -3.0;
        }
        sequence.setPitchPoints (g, points);
        // Comes after the points are set and before the snapshot, so the curve on the G is part of
        // the starting state and not a step that an undo could take back.
        sequence.clearHistory();
        before = sequence.copyNotes();
        major = tuningThatMovesE (theory::builtInTunings());
        bench.tick();
    }

    double pitchAtPoint (int id, int index) { return sequence.findNote (id)->pitchPoints[(size_t) index].pitch; }
};
} // namespace

TEST_F (TuneFixture, ApplyRetunesNotesWholeAndOtherNotesPointsAsOneUndoStep)
{
    ASSERT_GE (major, 0);
    bench.state().selection.notes = { c, e };
    bench.state().selection.points.insert (g, 1);
    bench.state().selection.points.insert (g, 2);
    ASSERT_TRUE (bench.typeKey ("T"));
    auto* dialog = ts::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    // C, E and G: the two selected points belong to one note, which is shown once.
    EXPECT_EQ (made->shown.size(), 3u) << "the notes of the selected points are shown too";
    EXPECT_EQ (sequence.copyNotes(), before) << "nothing changes while the dialog is open";
    EXPECT_EQ (dialog->getBounds(), ts::placeIn (bench.roll().getLocalBounds(), { dialog->getWidth(), dialog->getHeight() }));

    made->tuning = major;
    dialog->onApply();
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto tuning = theory::builtInTunings()[(size_t) major];
    ASSERT_FALSE (sequence.findNote (e)->pitchPoints.empty()) << "a flat note gets a curve at its key's deviation";
    EXPECT_NEAR (sequence.findNote (e)->pitchPoints[0].pitch, tuning.centsOffset (64, 0, 440.0) / 100.0, 1.0e-9);
    // The point at +0.5 on the G rounds to key 68 (halves away from zero).
    EXPECT_NEAR (pitchAtPoint (g, 1), 1.0 + tuning.centsOffset (68, 0, 440.0) / 100.0, 1.0e-9);
    // Point 2 lies at 67 - 3 = 64, exactly on a key, so no rounding joins in and the old -3.0
    // stays as the base.
    EXPECT_NEAR (pitchAtPoint (g, 2), -3.0 + tuning.centsOffset (64, 0, 440.0) / 100.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (pitchAtPoint (g, 0), -3.0) << "an unselected point of an unselected note stays";

    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runPostedMessages();
}

TEST_F (TuneFixture, CancelChangesNothingAndTheTuneActionRepeatsTheLastApply)
{
    bench.state().selection.notes = { e };
    bench.typeKey ("T");
    ts::openDialog (sessions)->onCancel();
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    test::runPostedMessages();

    // Cancel stored nothing, so the key opens a dialog again instead of repeating, and made now
    // points at this second one.
    bench.typeKey ("T");
    made->tuning = major;
    made->root = 0;
    ts::openDialog (sessions)->onApply();
    test::runPostedMessages();
    const auto& last = bench.roll().context().registries.folderStates.get<pianoroll::LastTune>();
    EXPECT_TRUE (last.has);
    EXPECT_EQ (last.index, major);
    EXPECT_EQ (last.root, 0);
    EXPECT_TRUE (last.fixedRoot);

    // Another selection: T retunes it at once with the same choice, as one more step.
    bench.state().selection.notes = { g };
    // Cleared so that a call to the factory would show: only makeDialog sets it.
    made = nullptr;
    bench.typeKey ("T");
    EXPECT_EQ (made, nullptr) << "no dialog";
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.undoDepth(), 2);
    // Point 0 sounds at 67 - 3 = 64, and the remembered tuning shifts that key by over 5 cents
    // from root C, so the pitch has to leave -3.0.
    EXPECT_NE (pitchAtPoint (g, 0), -3.0);
}

TEST_F (TuneFixture, ThePointsFormShowsEachPointAtItsRoundedKeyAndUsesTheFixedRoot)
{
    bench.state().selection.points.insert (g, 1);
    auto* dialog = ts::openOnPoints (sessions, bench.roll().context());
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (made->shown.size(), 1u);
    EXPECT_EQ (made->shown[0].noteNumber, 68);
    // The G starts at beat 2 and the point lies halfway through its one beat, so the point is
    // shown as a note at 2.5.
    EXPECT_DOUBLE_EQ (made->shown[0].startBeat, 2.5);
    made->tuning = major;
    // Automatic is switched on, yet the expected pitch is computed with root 0: the points form
    // takes chosenRoot() and does not work out a root of its own.
    made->automatic = true;
    dialog->onApply();
    const auto tuning = theory::builtInTunings()[(size_t) major];
    EXPECT_NEAR (pitchAtPoint (g, 1), 1.0 + tuning.centsOffset (68, 0, 440.0) / 100.0, 1.0e-9);
    EXPECT_EQ (sequence.undoDepth(), 1);
    test::runPostedMessages();
}

TEST_F (TuneFixture, OnAnEdoGridTheDialogDoesNotOpenButTheRepeatStillRetunes)
{
    bench.state().selection.notes = { e };
    bench.state().grid.edo = 19;
    bench.typeKey ("T");
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    EXPECT_EQ (bench.toast(), ts::edoNotice);

    // Open on 12, switch to 19 meanwhile: Apply does nothing and the dialog stays.
    bench.state().grid.edo = 12;
    bench.typeKey ("T");
    // The grid is checked again at Apply, not only on opening. The refused Apply leaves the dialog
    // up, so the same one can be applied once the grid is back on 12.
    bench.state().grid.edo = 19;
    made->tuning = major;
    ts::openDialog (sessions)->onApply();
    EXPECT_EQ (sequence.copyNotes(), before);
    bench.state().grid.edo = 12;
    ts::openDialog (sessions)->onApply();
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    test::runPostedMessages();

    bench.state().grid.edo = 19;
    bench.state().selection.notes = { g };
    bench.typeKey ("T");
    EXPECT_NE (pitchAtPoint (g, 0), -3.0) << "the repeat makes no grid check";
}

TEST_F (TuneFixture, NothingSelectedOrNoDialogOpensNothing)
{
    bench.typeKey ("T");
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    // Assigning nullptr empties the factory, the second way to get no dialog; a note is selected
    // this time so that the empty selection is not the cause.
    bench.roll().context().registries.folderStates.get<pianoroll::TuneLinks>().makeDialog = nullptr;
    bench.state().selection.notes = { c };
    bench.typeKey ("T");
    EXPECT_EQ (ts::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST (TunePlacement, NearTheRightEdgeAndCentredVertically)
{
    // x is 1200 - 460 - 20 = 720 and y is (800 - 480) / 2 = 160. In the 300 px square the same
    // sums give -180 and -90, and the result is held at 10 and 30 instead.
    EXPECT_EQ (ts::placeIn ({ 0, 0, 1200, 800 }, { 460, 480 }), juce::Rectangle<int> (720, 160, 460, 480));
    EXPECT_EQ (ts::placeIn ({ 0, 0, 300, 300 }, { 460, 480 }).getPosition(), juce::Point<int> (10, 30));
}
