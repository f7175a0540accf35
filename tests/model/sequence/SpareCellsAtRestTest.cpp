#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** A note bent as a take leaves it: a dozen pitch points. */
NoteData bentNoteAt (int i)
{
    NoteData n;
    n.startBeat = i * 0.125;
    n.noteNumber = 40 + i % 48;
    n.velocity = 90;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k), -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}

std::size_t stillHeld (const std::vector<std::weak_ptr<const NoteData>>& cells)
{
    std::size_t held = 0;
    for (const auto& cell : cells)
        held += cell.expired() ? 0 : 1;
    return held;
}
} // namespace

TEST (SpareCellsAtRest, AWholeSketchEditsReplacedNotesGoOnceTheSketchRestsAndStayWhileAGestureIsOpen)
{
    // An edit of every note replaces every note's cell; the store keeps the replaced ones to
    // refill at the next step. At rest they are a whole second copy of the sketch, and must go.
    constexpr int count = 300;
    NoteSequence seq;
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (bentNoteAt (i));
    seq.replaceAllNotesWithNewIds (std::move (notes));
    seq.clearHistory();
    std::vector<int> ids;
    std::vector<std::weak_ptr<const NoteData>> replaced;
    for (const auto& cell : *seq.shareNoteCells())
    {
        ids.push_back (cell->id);
        replaced.push_back (cell);
    }

    {
        EditTransaction everyNote (seq);
        for (const int id : ids)
            seq.setNoteVelocity (id, 20);
    }
    ASSERT_TRUE (seq.canUndo());

    // Fewer rounds than the rest takes (a held key's next repeat comes sooner): kept to refill.
    for (int round = 0; round < NoteSequence::idleRoundsBeforeSpareCellsGo / 2; ++round)
        seq.releaseRetiredNotes();
    EXPECT_EQ (stillHeld (replaced), (std::size_t) count) << "a quick next edit should refill them";

    // A gesture held still (a drag paused, its transaction open): kept however long it lasts.
    {
        EditTransaction heldStill (seq);
        for (int round = 0; round < 3 * NoteSequence::idleRoundsBeforeSpareCellsGo; ++round)
            seq.releaseRetiredNotes();
        EXPECT_EQ (stillHeld (replaced), (std::size_t) count) << "the drag's next step should refill them";
    }

    // At rest long enough: they go (on the release thread).
    for (int round = 0; round <= NoteSequence::idleRoundsBeforeSpareCellsGo; ++round)
        seq.releaseRetiredNotes();
    LateRelease::shared().drain();
    EXPECT_EQ (stillHeld (replaced), 0u) << "a sketch at rest should hold each note once, not its replaced copy too";

    // Nothing the sketch or its history needs went with them: the undo brings every note back.
    seq.undo();
    const auto after = seq.copyNotes();
    ASSERT_EQ (after.size(), (std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const auto& note = after[(std::size_t) i];
        EXPECT_EQ (note.velocity, 90) << i;
        EXPECT_TRUE (note.pitchPoints == bentNoteAt (i).pitchPoints) << i;
    }
}
