// The notes pass draws its notes by start, then note number, the longer of two alike first, and
// notes alike in all three in the model's order. A crowded view's lists are hundreds of thousands
// of notes long, and a frame after a move of the whole selection by one amount (Right, Ctrl+Right,
// a drag step) finds them in the order the frame before drew: that order is kept, and the lists
// are sorted again only when it no longer holds.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/DrawingOrder.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstddef>
#include <functional>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
namespace drawingorder
{
using Notes = std::vector<model::NoteData>;

model::NoteData noteAt (int id, int noteNumber, double start, double length)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

/** Chords, notes of one start with two lengths, and copies alike in every way (a paste over
    itself), in a model order that is not the drawing order. */
Notes mixedNotes()
{
    Notes notes;
    int id = 1;
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 12; ++i)
            notes.push_back (noteAt (id++, 60 + (i * 5) % 7, 0.5 * (11 - i) / 2, i % 3 == 0 ? 1.0 : 0.5));
    notes.push_back (noteAt (id++, 62, 1.0, 2.0));
    return notes;
}

std::vector<const model::NoteData*> inModelOrder (const Notes& notes)
{
    std::vector<const model::NoteData*> list;
    for (const auto& n : notes)
        list.push_back (&n);
    return list;
}

/** The drawing order as a plain stable sort of the model's order gives it. */
std::vector<const model::NoteData*> sortedAfresh (const Notes& notes)
{
    auto list = inModelOrder (notes);
    std::stable_sort (list.begin(), list.end(), [] (const model::NoteData* a, const model::NoteData* b) {
        if (a->startBeat != b->startBeat)
            return a->startBeat < b->startBeat;
        if (a->noteNumber != b->noteNumber)
            return a->noteNumber < b->noteNumber;
        return a->lengthBeats > b->lengthBeats;
    });
    return list;
}
} // namespace drawingorder
} // namespace

TEST (DrawingOrder, IsTheStableSortsOrderAfterAnyEditAndSortsOnlyWhenTheLastOrderNoLongerHolds)
{
    using drawingorder::Notes;
    struct Case
    {
        const char* what;
        std::function<void (Notes&)> edit;
        bool sortsAgain;
    };
    const Case cases[] = {
        { "nothing changed (a hover, the playhead)", [] (Notes&) {}, false },
        { "every note later by one amount (Right)", [] (Notes& n) { for (auto& x : n) x.startBeat += 0.25; }, false },
        { "every note a semitone up", [] (Notes& n) { for (auto& x : n) ++x.noteNumber; }, false },
        { "one note moved before the others", [] (Notes& n) { n[3].startBeat = -1.0; }, true },
        { "a copy made longer than the note it lay on", [] (Notes& n) { n[12].lengthBeats += 1.0; }, true },
        { "a chord's notes crossed", [] (Notes& n) { std::swap (n[0].noteNumber, n[6].noteNumber); n[6].startBeat = n[0].startBeat; }, true },
        { "the model's order reversed", [] (Notes& n) { std::reverse (n.begin(), n.end()); }, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        pianoroll::DrawingOrder order;
        const auto before = drawingorder::mixedNotes();
        auto list = drawingorder::inModelOrder (before);
        order.sort (list);
        EXPECT_EQ (list, drawingorder::sortedAfresh (before));
        const auto sorts = order.sortCount();

        // The edit makes new cells, as the roll's note copy does: other addresses, same ids.
        auto after = before;
        k.edit (after);
        list = drawingorder::inModelOrder (after);
        order.sort (list);
        EXPECT_EQ (list, drawingorder::sortedAfresh (after));
        EXPECT_EQ (order.sortCount() - sorts, k.sortsAgain ? 1u : 0u);
    }
}

TEST (DrawingOrder, AFrameAfterATimeMoveOfEveryNoteSortsNothing)
{
    // A crowd of chords and pasted copies, half of it selected, zoomed out over a view wider
    // than the grid has pixel columns.
    RollPaintBench bench (600, 400);
    bench.zoomToPixelsPerBeat (4.0f);
    bench.scrollTo (0.0, 84.0);
    std::vector<int> ids;
    {
        const model::NoteSequence::BatchScope batch (bench.sequence);
        for (int copy = 0; copy < 2; ++copy)
            for (int i = 0; i < 400; ++i)
                ids.push_back (bench.addNote (60 + (i * 5) % 12, 0.25 * (i / 3), 0.5));
    }
    for (std::size_t i = 0; i < ids.size(); i += 2)
        bench.state.selection.notes.insert (ids[i]);
    bench.state.selection.primaryId = ids.front();
    bench.render();
    const auto sorts = [&] { return bench.memory.unselectedOrder.sortCount() + bench.memory.selectedOrder.sortCount(); };
    const auto afterFirst = sorts();
    ASSERT_GT (afterFirst, 0u);

    // Every note a sixteenth later, in one step, then back.
    for (const double by : { 0.25, -0.25 })
    {
        SCOPED_TRACE (by);
        {
            const model::NoteSequence::BatchScope batch (bench.sequence);
            for (const auto& n : bench.sequence.copyNotes())
                bench.sequence.setNoteTiming (n.id, n.startBeat + by, n.lengthBeats);
        }
        bench.render();
        EXPECT_EQ (sorts(), afterFirst) << "the frame sorted the notes again";
    }
    // One note moved ahead of the others: its frame sorts.
    bench.sequence.setNoteTiming (ids.back(), 0.0, 0.5);
    bench.render();
    EXPECT_GT (sorts(), afterFirst);
}

TEST (DrawingOrder, NotesWhoseStartOrLengthIsNotANumberComeLastInTheListsOrderAndAreNotSortedAgain)
{
    // Starts and lengths that are not numbers, among chords and copies alike in every way: each
    // comes after every note that has a number there, those alike keep the list's order, and the
    // next frame finds the order it left.
    using drawingorder::noteAt;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const drawingorder::Notes notes {
        noteAt (1, 60, nan, 1.0),  noteAt (2, 62, 1.0, 1.0), noteAt (3, 60, 0.5, nan), noteAt (4, 60, nan, 1.0),
        noteAt (5, 60, 0.5, 2.0),  noteAt (6, 59, nan, 1.0), noteAt (7, 60, 0.5, 1.0), noteAt (8, 60, 0.5, nan),
        noteAt (9, 62, 1.0, 1.0),  noteAt (10, 60, nan, nan), noteAt (11, 60, -nan, 3.0), noteAt (12, 61, 0.0, 1.0),
    };
    const std::vector<int> drawn { 12, 5, 7, 3, 8, 2, 9, 6, 11, 1, 4, 10 };
    pianoroll::DrawingOrder order;
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE (frame);
        auto list = drawingorder::inModelOrder (notes);
        order.sort (list);
        std::vector<int> ids;
        for (const auto* n : list)
            ids.push_back (n->id);
        EXPECT_EQ (ids, drawn);
        EXPECT_EQ (order.sortCount(), 1u) << "the next frame sorted the notes again";
    }
}

TEST (DrawingOrder, ASortAsksForNoBufferOnceItsOwnListsHaveRoom)
{
    // A crowd sorted for each edit: near the end of the address space a buffer as long as the list
    // for each sort was a wait on the heap of seconds. Sorting the reversed order again (the same
    // length) takes nothing from the heap.
    drawingorder::Notes notes;
    for (int i = 0; i < 2000; ++i)
        notes.push_back (drawingorder::noteAt (i + 1, 60 + i % 12, 0.125 * (i / 3), 1.0 + (i % 5)));
    pianoroll::DrawingOrder order;
    auto list = drawingorder::inModelOrder (notes);
    order.sort (list);
    std::reverse (notes.begin(), notes.end());
    list = drawingorder::inModelOrder (notes);
    const testsupport::AllocationCounter counter;
    order.sort (list);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (order.sortCount(), 2u);
    EXPECT_EQ (list, drawingorder::sortedAfresh (notes));
}
