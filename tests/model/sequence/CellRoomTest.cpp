// The room the store's cells take. Near an address-space limit, with half a million bent notes, an
// edit of every note waited seconds on the copies into new cells: every byte a cell holds beyond
// its note, every block an edit asks for where it could refill one it let go, and every block a
// helper thread takes from an arena only it can use again is memory the next edit cannot find.
#include "model/sequence/ForkJoin.h"
#include "model/sequence/NoteStore.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** Notes of unlike shapes: pitch curves of 4 to 12 points, some with a pitch LFO, some chopped. */
NoteStore::NoteList unlikeNotes (int count)
{
    NoteStore::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.id = i + 1;
        n.startBeat = i * 0.25;
        for (int k = 0, points = 4 + i % 9; k < points; ++k)
            n.pitchPoints.push_back ({ k / (points - 1.0), std::sin (i + k * 0.7), -0.02, 0.0, 0.02, 0.0, false, false });
        n.pressurePoints = { { 0.0, 1.0 }, { 1.0, 0.8 } };
        if (i % 5 == 0)
        {
            PitchLfo lfo;
            lfo.shapePoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
            n.pitchLfos.push_back (lfo);
        }
        if (i % 3 == 0)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.25, 0.5, 0.75 };
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

template <typename T>
std::size_t spare (const std::vector<T>& list)
{
    return list.capacity() - list.size();
}

template <typename Lfo>
std::size_t spareInLfos (const std::vector<Lfo>& lfos)
{
    std::size_t room = spare (lfos);
    for (const auto& lfo : lfos)
        room += spare (lfo.shapePoints) + spare (lfo.depthPoints) + spare (lfo.speedPoints) + spare (lfo.generatedPoints);
    return room;
}

/** Elements the note's lists have room for beyond what they hold. */
std::size_t spareRoomOf (const NoteData& n)
{
    return spare (n.pitchPoints) + spare (n.pressurePoints) + spare (n.slidePoints) + spare (n.panPoints)
           + spare (n.expressionGradientStops) + spareInLfos (n.pitchLfos) + spareInLfos (n.expressionLfos)
           + spare (n.chop.speedEnv) + spare (n.chop.velocityEnv) + spare (n.chop.gapEnv) + spare (n.chop.sliceTimes)
           + spare (n.chop.rhythmRanges);
}

std::size_t spareRoomOfCells (const NoteStore::Cells& cells)
{
    std::size_t room = 0;
    for (const auto& cell : cells)
        room += spareRoomOf (*cell);
    return room;
}

/** The cells an edit replaced, handed back to the store for reuse once no snapshot reads them, as
    the publisher does. */
void recycleDroppedCells (NoteStore& store)
{
    NoteStore::Cells dropped;
    store.takeDroppedCells (dropped);
    store.keepForReuse (std::move (dropped));
}

/** A step of a drag over every note: each moves a little, its curves as they were. */
void moveEveryNote (NoteStore& store)
{
    store.editEach ([] (NoteData& n) {
        n.startBeat += 0.125;
        return true;
    });
}

// Too few notes to share the copies out, and enough that they are shared with the helpers.
constexpr int copiedHere = 64, sharedOut = 2000;
} // namespace

TEST (CellRoom, CellsHoldExactlyTheirNotesWhetherNewOrRefilledFromLargerNotes)
{
    for (const int count : { copiedHere, sharedOut })
    {
        SCOPED_TRACE ("notes: " + std::to_string (count));
        NoteStore store;
        store.assign (unlikeNotes (count));
        EXPECT_EQ (spareRoomOfCells (store.currentCells()), 0u) << "new cells (the chopped notes' slices)";

        // Every note loses points, twice: the second step refills the cells of the notes as they
        // were, whose lists were longer.
        for (int step = 0; step < 2; ++step)
        {
            store.editEach ([] (NoteData& n) {
                n.pitchPoints.resize (n.pitchPoints.size() - 1);
                if (! n.chop.sliceTimes.empty())
                    n.chop.sliceTimes.pop_back();
                if (! n.pitchLfos.empty())
                    n.pitchLfos.front().shapePoints.pop_back();
                return true;
            });
            const auto& cells = store.currentCells();
            recycleDroppedCells (store);
            EXPECT_EQ (spareRoomOfCells (cells), 0u) << "step " << step;
            for (std::size_t i = 0; i < cells.size(); ++i)
                ASSERT_EQ (*cells[i], store.notes()[i]) << "note " << i;
        }
    }
}

TEST (CellRoom, AStepOverEveryNoteRefillsTheCellsItLetGoWithoutAskingForMemory)
{
    // A drag or a held key over every note: from the third step on, each note's cell of two steps
    // before is free to refill, with exactly the room its note needs.
    for (const int count : { copiedHere, sharedOut })
    {
        SCOPED_TRACE ("notes: " + std::to_string (count));
        NoteStore store;
        store.assign (unlikeNotes (count));
        store.currentCells();
        moveEveryNote (store);
        store.currentCells();
        recycleDroppedCells (store);

        moveEveryNote (store);
        std::int64_t bytes = 0;
        {
            glimmerkey::testsupport::HeapHighWater heap; // on every thread: the helpers' copies too
            store.currentCells();
            bytes = heap.peakBytes();
        }
        // The lists of the notes that need a cell, and the helpers' job: no cell, no curve.
        EXPECT_LE (bytes, (std::int64_t) (count * 4 * sizeof (void*) + 4096));
        const auto& cells = store.currentCells();
        for (std::size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ (*cells[i], store.notes()[i]) << "note " << i;
    }
}

TEST (CellRoom, TheMemoryOfNewCellsIsAskedForOnTheEditingThreadAlone)
{
    // A helper thread that allocates takes an arena of its own, and what it allocated there goes
    // back to that arena alone when the release thread frees it: only the editing thread, which
    // makes every other cell, can use it again.
    if (ForkJoin::shared().helpers() == 0)
        GTEST_SKIP() << "no helper threads on one CPU: every copy is made here";
    NoteStore store;
    const auto notes = unlikeNotes (sharedOut);
    std::int64_t lists = 0;
    for (const auto& n : notes)
        lists += 2 + (n.pitchLfos.empty() ? 0 : 2) + (n.chop.sliceTimes.empty() ? 0 : 1);
    store.assign (notes);
    glimmerkey::testsupport::AllocationCounter here;
    store.currentCells();
    EXPECT_GE (here.count(), (std::int64_t) notes.size() + lists) << "a cell and its lists per note";
}
