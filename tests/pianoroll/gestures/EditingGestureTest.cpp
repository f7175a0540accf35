/*
 * Presses and drags notes on a test bench to check how an editing gesture opens, changes and
 * closes its undo transaction. A press on a note starts a PitchNudge, whose step() edits the
 * sequence as the pointer moves. Past a chosen x it passes its transaction to a LengthNudge, which
 * carries on the same press. The tests compare the full note list and the undo depth before and
 * after a release, a cancel and a handover. NudgeBench's handover point has to be set before the
 * press, because the gesture copies it when it is created.
 */
#include "model/EditTransaction.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// kind() returns these by reference, so they sit at namespace scope and outlast the gestures that
// name them.
constexpr RollGestureKind pitchNudgeKind { "testPitchNudge", true };
constexpr RollGestureKind lengthNudgeKind { "testLengthNudge" };

/** Moves one note by whole rows as the pointer moves from the press (a stand-in for a note move). */
class PitchNudge : public EditingGesture
{
public:
    // The press position and starting pitch stay fixed for the whole drag, so each step works from
    // the total distance and rounding errors do not add up.
    PitchNudge (const RollContext& context, int id, float pressY, int pitch)
        : EditingGesture (context), noteId (id), fromY (pressY), fromPitch (pitch)
    {
    }
    const RollGestureKind& kind() const noexcept override { return pitchNudgeKind; }

    /** Set by a test: once the pointer is this far right of the press, the nudge becomes a length
        drag, handing its transaction on from inside its own step. */
    float handOverAtX = -1.0f;
    // May be null, in which case nothing is counted. The gesture does not own the counter.
    int* stepsAfterHandOver = nullptr;

protected:
    // Returns true only after writing to the sequence. A handover, a vanished note and a pointer
    // still on the same row all return false.
    bool step (const RollContext& context, const RollPress& press) override
    {
        if (handOverAtX >= 0.0f && press.x >= handOverAtX)
        {
            // takeTransaction() moves the open transaction into the new gesture, so the pitch and
            // length edits share one undo step. After this call this gesture has no transaction to
            // edit through, hence the return without touching the sequence.
            context.gestures.handOver (context, std::make_unique<LengthNudge> (context, takeTransaction(), noteId, press.x));
            // Still inside this gesture's own call: it must be alive to read its own member.
            if (stepsAfterHandOver != nullptr)
                ++*stepsAfterHandOver;
            return false;
        }
        const auto g = context.surface.geometry();
        // Screen y grows downwards, so an upward drag gives positive rows and a higher pitch. With
        // rows 20 high, moving up 30 is 1.5 rows and rounds to 2.
        const int rows = (int) std::lround ((fromY - press.y) / g.rowHeight());
        const auto note = sequence()->findNote (noteId);
        if (! note || note->noteNumber == fromPitch + rows)
            return false;
        // The start beat is passed back unchanged, so sideways movement before the handover does
        // not shift the note in time.
        sequence()->moveNote (noteId, fromPitch + rows, note->startBeat);
        return true;
    }

private:
    /** Sets the note's length from the pointer's beat. */
    class LengthNudge : public EditingGesture
    {
    public:
        // Takes ownership of the transaction already in progress. The press x is ignored because
        // the length follows from the pointer's absolute beat.
        LengthNudge (const RollContext& context, std::unique_ptr<glimmerkey::model::EditTransaction> t, int id, float)
            : EditingGesture (context, std::move (t)), noteId (id)
        {
        }
        const RollGestureKind& kind() const noexcept override { return lengthNudgeKind; }

    protected:
        bool step (const RollContext& context, const RollPress& press) override
        {
            const auto note = sequence()->findNote (noteId);
            if (! note)
                return false;
            const double end = context.surface.geometry().xToBeat (press.x);
            // The note ends where the pointer is, but never gets shorter than a quarter of a beat.
            // For a start at 2.0, a pointer at 7.0 gives 5.0, while one at 2.1 or left of the
            // start gives 0.25.
            sequence()->setNoteLength (noteId, juce::jmax (0.25, end - note->startBeat));
            return true;
        }

    private:
        int noteId;
    };

    // An id rather than a pointer: the note is looked up again on each step and may be gone by
    // then.
    int noteId;
    float fromY;
    int fromPitch;
};

/** A bench whose Pencil press on a note starts a PitchNudge. */
struct NudgeBench
{
    RollBench bench { { 1000, 600 } };
    float handOverAtX = -1.0f;
    int stepsAfterHandOver = 0;

    // The bound handler captures this, so a NudgeBench must stay where it was built.
    NudgeBench()
    {
        bench.roll().registries().gestureKinds.add (pitchNudgeKind);
        bench.roll().registries().presses.bind ("pencilNote", [this] (const RollContext& c, const RollPress& p) {
            const int id = hits::noteIdAt (c, p.x, p.y);
            if (id < 0)
                return false;
            auto gesture = std::make_unique<PitchNudge> (c, id, p.y, c.model.notes().findById (id)->noteNumber);
            gesture->handOverAtX = handOverAtX;
            // The counter lives in the bench because the gesture has been replaced by the time a
            // test reads it.
            gesture->stepsAfterHandOver = &stepsAfterHandOver;
            c.gestures.begin (c, std::move (gesture));
            return true;
        });
        bench.showAround (0.0, 62.0);
    }
    std::vector<glimmerkey::model::NoteData> notes() { return bench.sequence().copyNotes(); }
};
} // namespace

TEST (EditingGesture, ADragIsOneUndoStepAndUndoPutsTheSketchBackExactly)
{
    NudgeBench t;
    auto& bench = t.bench;
    const int id = bench.addNote (60, 2.0, 1.0);
    bench.addNote (64, 2.0, 1.0);
    const auto before = t.notes();
    // Read after both notes are added, so their own undo entries do not count towards the drag.
    const int depth = bench.undoDepth();

    bench.pressOnNote (2.5, 60.0);
    EXPECT_TRUE (bench.state().gesture.editsNoteTiming());
    EXPECT_TRUE (bench.state().timer.processorDragFlag);
    bench.dragNoteBodyTo (61.0);
    EXPECT_EQ (bench.note (id)->noteNumber, 61); // each step shows at once
    // The sequence and the roll's own notes are checked separately: an edit has to reach both
    // before the release.
    EXPECT_EQ (bench.roll().notes().findById (id)->noteNumber, 61);
    bench.dragNoteBodyTo (63.0);
    bench.release();
    EXPECT_FALSE (bench.state().gesture.isDragging());
    EXPECT_FALSE (bench.state().gesture.editsNoteTiming());

    EXPECT_EQ (bench.note (id)->noteNumber, 63);
    // The drag wrote two pitches, 61 and then 63, yet adds a single entry.
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    bench.sequence().undo();
    EXPECT_EQ (t.notes(), before);
}

TEST (EditingGesture, EscapeAndFocusLossPutBackExactlyWhatTheDragChangedAndRecordNothing)
{
    for (const bool byEscape : { true, false })
    {
        SCOPED_TRACE (byEscape ? "Escape" : "focus loss");
        NudgeBench t;
        auto& bench = t.bench;
        const int id = bench.addNote (60, 2.0, 1.0);
        const auto before = t.notes();
        const int depth = bench.undoDepth();

        bench.pressOnNote (2.5, 60.0);
        bench.dragNoteBodyTo (66.0);
        // Stops here if the drag changed nothing, since the restore checks below would then pass
        // without proving anything.
        ASSERT_EQ (bench.note (id)->noteNumber, 66);
        if (byEscape)
            EXPECT_TRUE (bench.typeKey ("Escape"));
        else
            bench.roll().focusLost (juce::Component::focusChangedByMouseClick);
        EXPECT_FALSE (bench.state().gesture.isDragging());
        EXPECT_EQ (t.notes(), before);
        EXPECT_EQ (bench.roll().notes().findById (id)->noteNumber, 60);
        EXPECT_EQ (bench.undoDepth(), depth);

        // The release that follows commits nothing.
        bench.release();
        EXPECT_EQ (bench.undoDepth(), depth);
        EXPECT_EQ (t.notes(), before);
    }
}

TEST (EditingGesture, AGestureThatHandsOverFromInsideItsDragStaysAliveUntilItsDragReturns)
{
    NudgeBench t;
    auto& bench = t.bench;
    const int id = bench.addNote (60, 2.0, 1.0);
    const auto before = t.notes();
    const int depth = bench.undoDepth();
    // Set before the press, while the gesture does not exist yet. Beat 5 lies between the nudge at
    // 2.5 and the drag to 6.
    t.handOverAtX = bench.geometry().beatToX (5.0);

    bench.pressOnNote (2.5, 60.0);
    bench.dragNoteBodyTo (62.0); // a nudge first
    bench.dragTo (6.0, 62.0);    // becomes a length drag part-way (under ASan: no use after free)
    EXPECT_EQ (t.stepsAfterHandOver, 1);
    EXPECT_TRUE (bench.state().gesture.isKind (lengthNudgeKind));
    // The step that hands over changes no length itself, so this further move is what sets it: 7.0
    // - 2.0 = 5 beats.
    bench.dragTo (7.0, 62.0);
    bench.release();

    const auto moved = bench.note (id);
    EXPECT_EQ (moved->noteNumber, 62);
    EXPECT_NEAR (moved->lengthBeats, 5.0, 0.1);
    EXPECT_EQ (bench.undoDepth(), depth + 1); // both gestures of the press: one step
    bench.sequence().undo();
    EXPECT_EQ (t.notes(), before);
}
