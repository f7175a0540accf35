// With the shown CC lane locked to the notes (LOCK), a note dragged in time takes the lane's points
// under it along, in the same undo step, and they stop at beat 0 with the note.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace lockedlanemovetest
{
// Drives a roll through simulated presses, drags and keys, then reads back the note, the lane's
// points and the undo depth. One fixture builds the same scene for each test: a note over beats 2
// to 3, one lane point under it at 2.5 and one clear of it at 6. The tests in both namespaces
// share it, and vary only the lock, the modifier keys, the selection and how the drag ends.
struct LockedLane
{
    RollBench bench { { 1000, 600 } };
    int id = -1, lane = -1;

    explicit LockedLane (bool locked)
    {
        bench.showAround (0.0, 62.0);
        bench.state().grid.gridSetting = 1;
        id = bench.addNote (60, 2.0, 1.0);
        lane = bench.sequence().addCCLane (1, "Mod");
        // Under the note, and well after it.
        bench.sequence().setCCLanePoints (lane, { { 2.5, 0.3 }, { 6.0, 0.9 } });
        auto& panel = bench.state().panels.expression;
        panel.laneKind = 4;
        panel.laneId = lane;
        bench.roll().context().registries.folderStates.get<glimmerkey::pianoroll::LanesState>().ccLockToNotes = locked;
        // The setup's own edits must leave the history, or the tests that expect an undo depth of
        // exactly 1 would count them too.
        bench.sequence().clearHistory();
    }
    double pointTime (size_t i) { return bench.sequence().copyCCLanes()[0].points[i].time; }
};

TEST (LockedLanePoints, MoveInTimeWithTheDraggedNoteAndStopAtBeatZero)
{
    struct Case
    {
        const char* what;
        bool locked;
        double dragBeats;
        double noteStart, laneFirst; ///< afterwards
    };
    // In the second case the drag asks for -3 beats, but the note has only 2 before beat 0. Note
    // and point both shift by -2, so the point lands on 0.5 and not on -0.5.
    const Case cases[] = {
        { "locked: two beats later", true, 2.0, 4.0, 4.5 },
        { "locked: past beat 0 both stop where the note stops", true, -3.0, 0.0, 0.5 },
        { "unlocked: the lane stays", false, 2.0, 4.0, 2.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh fixture per case, so every drag starts from beat 2 with an empty history.
        LockedLane f (c.locked);
        f.bench.pressOnNote (2.5, 60);
        f.bench.dragNoteBodyBy (c.dragBeats, 0.0);
        f.bench.release();
        EXPECT_NEAR (f.bench.note (f.id)->startBeat, c.noteStart, 1e-9);
        EXPECT_NEAR (f.pointTime (0), c.laneFirst, 1e-9);
        EXPECT_DOUBLE_EQ (f.pointTime (1), 6.0) << "a point no note covers stays";
        EXPECT_EQ (f.bench.undoDepth(), 1);
        f.bench.typeKey ("Ctrl+Z");
        EXPECT_DOUBLE_EQ (f.pointTime (0), 2.5) << "one undo puts the note and its points back";
    }
}

TEST (LockedLanePoints, EscapeAndADuplicateDragLeaveThemWhereTheyWere)
{
    LockedLane f (true);
    f.bench.pressOnNote (2.5, 60);
    f.bench.dragNoteBodyBy (2.0, 0.0);
    f.bench.typeKey ("Escape");
    // The button is still down after Escape; letting it go must not apply the cancelled drag.
    f.bench.release();
    EXPECT_DOUBLE_EQ (f.pointTime (0), 2.5);

    // This press finds the note at 2.5 only because the cancelled drag put it back on beats 2 to
    // 3.
    f.bench.pressOnNote (2.5, 60, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    f.bench.dragNoteBodyBy (2.0, 0.0);
    f.bench.release();
    EXPECT_EQ (f.bench.sequence().noteCount(), 2);
    EXPECT_DOUBLE_EQ (f.pointTime (0), 2.5) << "the source keeps its automation";
}
} // namespace lockedlanemovetest

namespace lockedlanegrouptest
{
TEST (LockedLanePoints, AGroupsShiftDragGivesTheCopiesCopiesOfTheirPoints)
{
    lockedlanemovetest::LockedLane f (true);
    f.bench.typeKey ("Ctrl+A");
    f.bench.pressOnNote (2.5, 60, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    f.bench.dragNoteBodyBy (2.0, 0.0);
    f.bench.release();
    EXPECT_EQ (f.bench.sequence().noteCount(), 2);
    const auto points = f.bench.sequence().copyCCLanes()[0].points;
    // Two original points plus one copy, as the point at 6 lies under no note. It asserts because
    // the lines below index up to points[2].
    ASSERT_EQ (points.size(), 3u);
    EXPECT_DOUBLE_EQ (points[0].time, 2.5) << "the source keeps its point";
    EXPECT_NEAR (points[1].time, 4.5, 1e-6) << "the copy's point went with it";
    EXPECT_DOUBLE_EQ (points[1].value, 0.3);
    EXPECT_DOUBLE_EQ (points[2].time, 6.0);
    EXPECT_EQ (f.bench.undoDepth(), 1);
    f.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (f.bench.sequence().copyCCLanes()[0].points.size(), 2u);
}
} // namespace lockedlanegrouptest
