// What an edit of a big sketch holds once it is done: a gesture over every selected note that
// leaves them as they were (or puts them back), or one note added to thousands, must not keep
// another copy of the sketch (or room for one) beside the notes and the undo step. A window over hundreds of
// thousands of bent notes has room for only a few such copies under a few gigabytes.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace glimmerkey;
using model::NoteData;
using model::NoteSequence;

namespace
{
/** A bent note as a take leaves it: a pitch curve of a dozen points with handles. */
NoteData bentNote (int i)
{
    NoteData n;
    n.noteNumber = 40 + i % 48;
    n.startBeat = i * 0.125;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}

/** A sequence of `count` notes as a loaded sketch holds them, published once. */
struct SketchSequence
{
    explicit SketchSequence (int count, bool bent)
    {
        NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) count);
        for (int i = 0; i < count; ++i)
        {
            notes.push_back (bent ? bentNote (i) : NoteData {});
            notes.back().startBeat = i * 0.125;
        }
        sequence.setNotesWithNewIds (notes);
        sequence.shareNoteCells();
        before = sequence.copyNotes();
    }

    /** What the heap hands out for one whole copy of the sketch's notes. */
    std::int64_t bytesOfASketchCopy()
    {
        testsupport::HeapHighWater heap;
        const auto copy = sequence.copyNotes();
        return heap.peakBytes();
    }

    /** What `edit` still holds once its transaction is committed and the step published. */
    std::int64_t heldAfter (const std::function<void (NoteSequence&, model::EditTransaction&)>& edit)
    {
        testsupport::HeapHighWater heap;
        {
            model::EditTransaction transaction (sequence);
            edit (sequence, transaction);
            transaction.publishStep();
        }
        sequence.shareNoteCells();
        sequence.releaseRetiredNotes();
        return heap.heldBytes();
    }

    NoteSequence sequence;
    NoteSequence::NoteList before;
};
} // namespace

TEST (EditMemory, AStepThatLeavesEverySelectedNoteAsItWasCopiesNone)
{
    // A drag over every selected note calls its edit for each one at every step, the first ones
    // before the pointer has moved far enough to change anything (a step the snap keeps in place,
    // a view where the pointer's travel is less than a grid step).
    struct Case
    {
        const char* name;
        std::function<void (NoteSequence&, const NoteData&)> edit;
    };
    const Case cases[] = {
        { "timing", [] (NoteSequence& s, const NoteData& n) { s.setNoteTiming (n.id, n.startBeat, n.lengthBeats); } },
        { "move", [] (NoteSequence& s, const NoteData& n) { s.moveNote (n.id, n.noteNumber, n.startBeat); } },
        { "micro pitch", [] (NoteSequence& s, const NoteData& n) { s.setMicroPitch (n.id, n.microPitch); } },
        { "velocity", [] (NoteSequence& s, const NoteData& n) { s.setNoteVelocity (n.id, n.velocity); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SketchSequence sketch (3000, true);
        const auto copyBytes = sketch.bytesOfASketchCopy();
        const auto versionBefore = sketch.sequence.version();
        const auto held = sketch.heldAfter ([&] (NoteSequence& s, model::EditTransaction&) {
            for (const auto& note : sketch.before)
                c.edit (s, note);
        });
        EXPECT_LT (held, copyBytes / 3) << "a sketch copy is " << copyBytes << " bytes";
        EXPECT_EQ (sketch.sequence.copyNotes(), sketch.before);
        EXPECT_EQ (sketch.sequence.version(), versionBefore) << "nothing changed, so nothing is published";
        EXPECT_FALSE (sketch.sequence.canUndo()) << "nothing changed, so no step is recorded";
    }
}

TEST (EditMemory, ADragThatPutsEveryNoteBackSharesTheStepsCellsOfThem)
{
    // A move of every selected note brought back to where it was pressed, in the same step as a
    // new note (a copy drag's copy, a click's note): the notes put back share the cells the undo
    // step holds of them instead of holding copies beside them. (The copies the drag's own steps
    // made are the store's scratch for the next drag, which it bounds at one per note.)
    SketchSequence sketch (3000, true);
    const auto cellsBefore = sketch.sequence.shareNoteCells();
    int made = -1;
    {
        model::EditTransaction transaction (sketch.sequence);
        for (const auto& note : sketch.before)
            sketch.sequence.setNoteTiming (note.id, note.startBeat + 0.25, note.lengthBeats);
        transaction.publishStep();
        for (const auto& note : sketch.before)
            sketch.sequence.setNoteTiming (note.id, note.startBeat, note.lengthBeats);
        made = sketch.sequence.createNote (64, 2.0, 1.0);
    }
    const auto cellsAfter = sketch.sequence.shareNoteCells();
    ASSERT_EQ (cellsAfter->size(), cellsBefore->size() + 1);
    std::size_t shared = 0;
    for (std::size_t i = 0; i < cellsBefore->size(); ++i)
        shared += (*cellsAfter)[i] == (*cellsBefore)[i] ? 1 : 0;
    EXPECT_EQ (shared, cellsBefore->size());

    auto expected = sketch.before;
    const auto after = sketch.sequence.copyNotes();
    ASSERT_EQ (after.size(), expected.size() + 1);
    EXPECT_EQ (after.back().id, made);
    expected.push_back (after.back());
    EXPECT_EQ (after, expected);
    ASSERT_TRUE (sketch.sequence.canUndo());
    sketch.sequence.undo();
    EXPECT_EQ (sketch.sequence.copyNotes(), sketch.before);
    sketch.sequence.redo();
    EXPECT_EQ (sketch.sequence.copyNotes(), after);
}

TEST (EditMemory, AStepThatChangesSomeNotesStillUndoesAndRedoesExactly)
{
    // Every note is edited, every third one to a new place: those change, the rest keep theirs.
    SketchSequence sketch (600, true);
    {
        model::EditTransaction transaction (sketch.sequence);
        for (std::size_t i = 0; i < sketch.before.size(); ++i)
        {
            const auto& note = sketch.before[i];
            const double start = note.startBeat + (i % 3 == 0 ? 1.0 : 0.0);
            sketch.sequence.setNoteTiming (note.id, start, note.lengthBeats);
            transaction.publishStep();
        }
    }
    const auto after = sketch.sequence.copyNotes();
    ASSERT_NE (after, sketch.before);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ (after[i].startBeat, sketch.before[i].startBeat + (i % 3 == 0 ? 1.0 : 0.0)) << i;
    ASSERT_TRUE (sketch.sequence.canUndo());
    sketch.sequence.undo();
    EXPECT_EQ (sketch.sequence.copyNotes(), sketch.before);
    sketch.sequence.redo();
    EXPECT_EQ (sketch.sequence.copyNotes(), after);
}

TEST (EditMemory, ANoteAddedToAFullSketchHoldsNoRoomForAsManyAgain)
{
    // A loaded sketch's list is exactly as long as its notes: the next note (a copy dragged off
    // one, a click that makes one) grows it.
    SketchSequence sketch (20000, false);
    const auto copyBytes = sketch.bytesOfASketchCopy();
    int added = -1;
    const auto held = sketch.heldAfter ([&] (NoteSequence& s, model::EditTransaction&) { added = s.addNote (sketch.before.front()); });
    EXPECT_LT (held, copyBytes / 3) << "a sketch copy is " << copyBytes << " bytes";

    const auto after = sketch.sequence.copyNotes();
    ASSERT_EQ (after.size(), sketch.before.size() + 1);
    EXPECT_EQ (after.back().id, added);
    sketch.sequence.undo();
    EXPECT_EQ (sketch.sequence.copyNotes(), sketch.before);
    sketch.sequence.redo();
    EXPECT_EQ (sketch.sequence.copyNotes(), after);
}
