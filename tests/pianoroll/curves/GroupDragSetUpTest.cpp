// What a drag of many selected pitch points sets up and does at each step, over a whole
// selection of bent notes: its first step takes the selected points' starting places and reads
// their notes where the sequence holds them, a step rewrites each note in place, and asks the
// tuning snap only when the snap is on. Each once copied every grabbed note, curves and all, or
// made lists for each note or selected point, and held the window for seconds over hundreds of
// thousands of notes.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/PointGroupMove.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "support/AllocationCounter.h"
#include "support/BuiltInTuningIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

using glimmerkey::test::RollBench;

namespace groupdragsetup
{
/** `count` notes of eight points each, every note and its fourth point selected. */
struct SelectedPoints
{
    explicit SelectedPoints (int count)
    {
        glimmerkey::model::NoteSequence::NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            glimmerkey::model::NoteData n;
            n.id = i + 1;
            n.noteNumber = 40 + i % 40;
            n.startBeat = i * 0.25;
            n.lengthBeats = 1.0;
            for (int p = 0; p < 8; ++p)
                n.pitchPoints.push_back ({ p / 7.0, 0.25 * ((p + i) % 5) - 0.5, -0.02, 0.0, 0.02, 0.0, false, false });
            notes.push_back (std::move (n));
        }
        bench.sequence().replaceAllNotes (notes);
        bench.tick();
        bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
        for (int id = 1; id <= count; ++id)
        {
            bench.state().selection.notes.insert (id);
            bench.state().selection.points.insert (id, index);
        }
    }

    const glimmerkey::pianoroll::RollContext& context() { return bench.roll().context(); }

    static constexpr int index = 3;
    RollBench bench;
};

TEST (GroupDragSetUp, TheFirstStepTakesThePointsWithoutCopyingTheirNotes)
{
    const auto allocationsOfCapture = [] (int count) {
        SelectedPoints scene (count);
        glimmerkey::pianoroll::PointGroupMove group;
        std::int64_t made = 0;
        {
            glimmerkey::testsupport::AllocationCounter counter;
            group.capture (scene.context(), scene.bench.sequence());
            made = counter.count();
        }
        // What the steps read is the notes as they were, every one of them.
        EXPECT_EQ (group.notes().size(), (size_t) count);
        for (const int id : { 1, count / 2, count })
        {
            const auto note = scene.bench.note (id);
            const auto* captured = group.noteAtCapture (id);
            EXPECT_TRUE (note.has_value() && captured != nullptr);
            if (! note || captured == nullptr)
                continue;
            EXPECT_EQ (*captured, *note);
            const auto at = group.pointAtPress (id, SelectedPoints::index);
            EXPECT_TRUE (at.has_value());
            if (! at)
                continue;
            EXPECT_EQ (at->first, note->pitchPoints[SelectedPoints::index].time);
            EXPECT_EQ (at->second, glimmerkey::pianoroll::curveGeometry::shownValue (*note, SelectedPoints::index));
            EXPECT_FALSE (group.pointAtPress (id, SelectedPoints::index + 1).has_value());
        }
        return made;
    };
    const auto few = allocationsOfCapture (50);
    const auto many = allocationsOfCapture (400);
    // A copy of each note was an allocation a curve at least, and a node a point: 700 more here.
    EXPECT_LT (many - few, 20) << "the capture made " << few << " allocations over 50 notes and " << many << " over 400";
}

TEST (GroupDragSetUp, AStepRewritesEachNoteWithoutRoomOfItsOwn)
{
    const auto allocationsOfStep = [] (int count) {
        SelectedPoints scene (count);
        auto& sequence = scene.bench.sequence();
        glimmerkey::pianoroll::PointGroupMove group;
        group.capture (scene.context(), sequence);
        std::int64_t made = 0;
        // As the drag's steps go: only the timing put back before each, the points moved from
        // where the capture saw them, out and then part of the way back.
        for (const double dv : { 1.0, 3.0, 2.0 })
        {
            glimmerkey::model::NoteSequence::BatchScope batch (sequence);
            group.restoreTimingOnly (sequence);
            glimmerkey::testsupport::AllocationCounter counter;
            group.move (scene.context(), sequence, 0.0, dv, true);
            made = counter.count();
        }
        // The last step moved every note's point from where it was at the capture.
        for (const int id : { 1, count / 2, count })
        {
            const auto at = group.pointAtPress (id, SelectedPoints::index);
            EXPECT_TRUE (at.has_value());
            if (at)
                EXPECT_NEAR (scene.bench.note (id)->pitchPoints[SelectedPoints::index].pitch, at->second + 2.0, 1e-9);
        }
        return made;
    };
    const auto few = allocationsOfStep (50);
    const auto many = allocationsOfStep (400);
    // Lists of each note's moves and marks, made and dropped for every note: 1,400 more here.
    EXPECT_LT (many - few, 20) << "the step made " << few << " allocations over 50 notes and " << many << " over 400";
}

TEST (GroupDragSetUp, AStepWithTheTuningSnapOnAllocatesNothingForEachNoteItSnaps)
{
    // The whole drag as the roll runs it: a press on the middle note's selected point, then
    // steps alternately two rows and one row up, each snapping every selected point to a tuning
    // whose roots follow the bass. What a later step allocates with the snap on, over what the
    // same step allocates with it off, is the snap's own.
    const auto allocationsOfSnappedStep = [] (int count, bool snap) {
        SelectedPoints scene (count);
        const auto& c = scene.context();
        if (snap)
        {
            c.state.grid.edo = 12;
            glimmerkey::pianoroll::tuningactions::stateOf (c).tuningIndex = glimmerkey::test::builtInTuningIndex ("5-Limit Major");
            c.state.grid.tuningSnap = true;
            glimmerkey::pianoroll::tuningactions::refreshSnapTuning (c);
            EXPECT_TRUE (glimmerkey::pianoroll::tuningactions::settingsOf (c).rootsFollowBass());
        }
        const int target = count / 2;
        const auto note = *scene.bench.note (target);
        const auto& point = note.pitchPoints[SelectedPoints::index];
        scene.bench.showAround (note.startBeat, note.noteNumber + point.pitch);
        const auto down = scene.bench.pointAt (note.startBeat + note.lengthBeats * point.time, note.noteNumber + point.pitch).toFloat();
        const glimmerkey::pianoroll::PointDragGesture::Press pressed { target, SelectedPoints::index, point.time, point.pitch, false, false };
        c.gestures.begin (c, std::make_unique<glimmerkey::pianoroll::PointDragGesture> (
                                 c, pressed, glimmerkey::pianoroll::RollPress { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 }));
        const float row = scene.bench.roll().surface().geometry().rowHeight();
        std::int64_t made = 0;
        for (const float rows : { 1.0f, 2.0f, 1.0f, 2.0f })
        {
            const glimmerkey::pianoroll::RollPress drag { down.x, down.y - rows * row, juce::ModifierKeys::altModifier, 1 };
            glimmerkey::testsupport::AllocationCounter counter;
            glimmerkey::pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
            made = counter.count();
        }
        // Every selected point went up two rows with the pointer, and then onto the tuning.
        const double moved = scene.bench.note (target)->pitchPoints[SelectedPoints::index].pitch;
        EXPECT_NEAR (moved, point.pitch + 2.0, snap ? 0.5 : 1e-9);
        c.gestures.cancel (c);
        return made;
    };
    const auto snapOf = [&] (int count) { return allocationsOfSnappedStep (count, true) - allocationsOfSnappedStep (count, false); };
    const auto few = snapOf (50);
    const auto many = snapOf (400);
    // A map and sets of each note's points, and a cell of every moved note made for the snap
    // (and its snapped curve's own room), at every step: thousands more here.
    EXPECT_LT (many - few, 40) << "the snap made " << few << " allocations at a step over 50 notes and " << many << " over 400";
}

TEST (GroupDragSetUp, AStepAsksNothingOfTheTuningSnapWhileItIsOff)
{
    SelectedPoints scene (300);
    ASSERT_FALSE (scene.bench.state().grid.tuningSnap);
    const glimmerkey::pianoroll::tuningactions::EditedPoints edited { 1, SelectedPoints::index, true, false };
    glimmerkey::testsupport::AllocationCounter counter;
    EXPECT_EQ (glimmerkey::pianoroll::tuningactions::tuneSnapEditedPoints (scene.context(), scene.bench.sequence(), edited), 0);
    EXPECT_EQ (glimmerkey::pianoroll::tuningactions::tuneSnapSelectedPoints (scene.context(), scene.bench.sequence()), 0);
    EXPECT_EQ (counter.count(), 0) << "a list of the selected points was made for a snap that is off";
}
} // namespace groupdragsetup
