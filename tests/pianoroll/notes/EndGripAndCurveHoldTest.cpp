// Two Pencil presses on a bent note: the grip after its end draws the next note out of it, and a
// press held still on it for 1300 ms lets the note go and shows it as a box of whole notes.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace gripholdtest
{
glimmerkey::model::PitchPoint bentPoint (double time, double pitch)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

/** Middle C from beat 4, two beats long, bending up four semitones towards its end; selected. The
    bend puts its end grip well above the repeat span's Duplicate button, which sits at the
    selection's middle and takes presses first. */
struct BentNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    BentNote()
    {
        bench.showAround (2.0, 62.0);
        id = bench.addNote (60, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, { bentPoint (0.0, 0.0), bentPoint (0.5, 0.0), bentPoint (1.0, 4.0) });
        bench.roll().syncModelSnapshot();
        bench.state().selection.primaryId = id;
        bench.state().selection.notes.insert (id);
    }
    juce::Point<int> grip()
    {
        const auto& context = bench.roll().context();
        const auto* note = context.model.notes().findById (id);
        const auto bounds = glimmerkey::pianoroll::hits::noteEndGripBounds (context.surface.geometry(), *note, bench.state().selection);
        return bounds.square.getCentre().roundToInt();
    }
};

TEST (PencilEndGrip, ADragOutOfTheGripMakesTheNextNoteFromTheEndAndAClickMakesNone)
{
    BentNote t;
    auto& bench = t.bench;
    const auto before = *bench.note (t.id);

    bench.pressAt (t.grip());
    bench.release();
    EXPECT_EQ (bench.sequence().noteCount(), 1) << "a click on the grip makes nothing";
    EXPECT_EQ (bench.undoDepth(), 0);

    bench.pressAt (t.grip());
    bench.dragTo (8.0, 67.0);
    bench.release();
    ASSERT_EQ (bench.sequence().noteCount(), 2);
    const auto notes = bench.sequence().copyNotes();
    const auto& made = notes[0].id == t.id ? notes[1] : notes[0];
    EXPECT_EQ (made.noteNumber, 67);
    EXPECT_NEAR (made.startBeat, 6.0, 1e-9) << "it starts where the bent note ends";
    EXPECT_NEAR (made.lengthBeats, 2.0, 1e-9) << "and reaches the pointer";
    EXPECT_TRUE (bench.state().selection.isSelected (made.id));
    EXPECT_EQ (bench.note (t.id)->pitchPoints.size(), before.pitchPoints.size());
    EXPECT_EQ (bench.note (t.id)->startBeat, before.startBeat);
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().noteCount(), 1);

    // Escape during the drag takes the new note back.
    bench.state().selection.primaryId = t.id;
    bench.pressAt (t.grip());
    bench.dragTo (7.0, 62.0);
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    bench.typeKey ("Escape");
    bench.release();
    EXPECT_EQ (bench.sequence().noteCount(), 1);
}

TEST (PencilCurveHold, HeldStillTheGrabLetsGoAndTheNoteShowsAsABoxMovedItIsAnEdit)
{
    const struct
    {
        const char* name;
        double dragBeats; // how far the pointer moves during the hold (0: kept still)
        bool box;
    } cases[] = { { "kept still", 0.0, true }, { "moved", 1.0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BentNote t;
        auto& bench = t.bench;
        bench.state().selection.notes.clear();
        bench.pressOnNote (4.4, 60.0);
        const auto& hold = bench.state().curveEdit.noteHold;
        EXPECT_TRUE (hold.armed);
        auto& selection = bench.state().selection;
        EXPECT_TRUE (selection.points.contains (t.id, 0) && selection.points.contains (t.id, 1))
            << "the points round the press";
        EXPECT_FALSE (selection.wholeNoteSelection);
        if (c.dragBeats > 0.0)
            bench.dragTo (4.4 + c.dragBeats, 60.0);
        bench.tick (20); // 660 ms: not yet
        EXPECT_FALSE (selection.wholeNoteSelection);
        bench.tick (20); // 1320 ms
        EXPECT_EQ (selection.wholeNoteSelection, c.box);
        EXPECT_FALSE (hold.armed);
        bench.release();
        // Kept still nothing changed; moved, the press dragged the segment under it (one step).
        if (c.box)
        {
            EXPECT_NEAR (bench.note (t.id)->startBeat, 4.0, 1e-9);
        }
        EXPECT_EQ (bench.undoDepth(), c.box ? 0 : 1);
        EXPECT_TRUE (selection.isSelected (t.id));
    }
}
} // namespace gripholdtest
