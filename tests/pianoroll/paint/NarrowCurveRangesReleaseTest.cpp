// The crowded view's kept curve ranges follow the roll's note copy edit by edit: the note list a
// refresh lets go of (after a move of the whole selection, the last holder of every moved note)
// is freed on the release thread, never in the paint; and the ranges of the cells an edit kept
// are kept with them, so a frame after a one-note edit works out that note's alone, and a frame
// after a move of every note (new cells, the same curves) works out none.
#include "model/sequence/LateRelease.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/paint/NarrowBentNote.h"
#include "pianoroll/paint/NarrowCurveRanges.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace glimmerkey;
using pianoroll::NarrowCurveRanges;
using pianoroll::RollNotes;

namespace
{
namespace narrowrelease
{
/** Where the cells of a list were freed: how many, and how many of those on the test's thread. */
struct FreedCells
{
    std::mutex lock;
    std::size_t freed = 0, freedHere = 0;
    std::thread::id here = std::this_thread::get_id();
};

model::NoteData bentNoteAt (int i, double shift)
{
    model::NoteData n;
    n.id = i + 1;
    n.noteNumber = 48 + i % 24;
    n.startBeat = i * 0.25 + shift;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 6; ++k)
        n.pitchPoints.push_back ({ k / 5.0, (k % 2 == 0 ? 1.0 : -1.0) * (0.2 + 0.01 * i), 0.0, 0.0, 0.0, 0.0, false, false });
    return n;
}

/** `count` bent notes `shift` beats along, each cell telling `freed` where it goes. */
std::shared_ptr<const model::NoteCellList> cellsOf (int count, double shift, const std::shared_ptr<FreedCells>& freed)
{
    RollNotes::Cells cells;
    for (int i = 0; i < count; ++i)
        cells.emplace_back (new model::NoteData (bentNoteAt (i, shift)), [freed] (const model::NoteData* n) {
            {
                const std::lock_guard<std::mutex> hold (freed->lock);
                ++freed->freed;
                if (std::this_thread::get_id() == freed->here)
                    ++freed->freedHere;
            }
            delete n;
        });
    return std::make_shared<const model::NoteCellList> (cells);
}

/** A frame's notes pass over the ranges: every note of the copy asked for. */
void paintFrame (NarrowCurveRanges& ranges, const RollNotes& notes)
{
    ranges.refresh (notes);
    for (const auto& n : notes)
        ranges.rangeOf (n, true);
}
} // namespace narrowrelease
} // namespace

TEST (NarrowCurveRangesRelease, ListsLetGoOfAreFreedAwayFromThePaintAndKeptCellsKeepTheirRanges)
{
    constexpr int count = 300; // a few chunks of the list
    NarrowCurveRanges ranges;
    RollNotes notes;
    std::vector<std::shared_ptr<narrowrelease::FreedCells>> moves;
    // Moves of every note: the roll's copy takes each new list and drops the one before,
    // so the ranges' lists are the last holders of the earlier moves' notes.
    for (int move = 0; move < 4; ++move)
    {
        moves.push_back (std::make_shared<narrowrelease::FreedCells>());
        notes.assign (narrowrelease::cellsOf (count, 0.125 * move, moves.back()));
        narrowrelease::paintFrame (ranges, notes);
    }

    // A drag's steps of one note each: every other cell, and its range, is kept.
    auto cells = RollNotes::Cells (notes.sharedCells()->begin(), notes.sharedCells()->end());
    for (int step = 1; step <= 2; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));
        auto moved = narrowrelease::bentNoteAt (count / 2, 0.0);
        moved.startBeat += 0.01 * step;
        moved.pitchPoints[2].pitch += 0.5 * step;
        cells[(std::size_t) count / 2] = std::make_shared<const model::NoteData> (moved);
        const auto before = ranges.computedCount();
        notes.assign (std::make_shared<const model::NoteCellList> (cells, *notes.sharedCells(), nullptr));
        narrowrelease::paintFrame (ranges, notes);
        EXPECT_EQ (ranges.computedCount() - before, 1u) << "the changed note's range alone is worked out";
    }
    cells.clear();
    notes.clear();
    ranges.refresh (notes);
    model::LateRelease::shared().drain();
    for (std::size_t move = 0; move < moves.size(); ++move)
    {
        SCOPED_TRACE ("move " + std::to_string (move));
        const std::lock_guard<std::mutex> hold (moves[move]->lock);
        EXPECT_EQ (moves[move]->freed, (std::size_t) count) << "every note of the move is freed once nothing holds it";
        EXPECT_EQ (moves[move]->freedHere, 0u) << "no note is freed in the frame that lets its list go";
    }
}

TEST (NarrowCurveRangesRelease, AMoveOfEveryNoteWorksOutOnlyTheRangesOfCurvesThatChanged)
{
    constexpr int count = 300;
    const auto freed = std::make_shared<narrowrelease::FreedCells>();
    NarrowCurveRanges ranges;
    RollNotes notes;
    notes.assign (narrowrelease::cellsOf (count, 0.0, freed));
    narrowrelease::paintFrame (ranges, notes);
    EXPECT_EQ (ranges.computedCount(), (std::size_t) count);

    // Every note later by one amount (Right over the whole selection): all new cells.
    auto before = ranges.computedCount();
    notes.assign (narrowrelease::cellsOf (count, 0.25, freed));
    narrowrelease::paintFrame (ranges, notes);
    EXPECT_EQ (ranges.computedCount() - before, 0u) << "a note moved in time reaches the keys it reached";

    // Every note moved and a few bent further: theirs alone are worked out, and found right.
    RollNotes::Cells cells;
    std::vector<juce::Range<double>> expected;
    for (int i = 0; i < count; ++i)
    {
        auto n = narrowrelease::bentNoteAt (i, 0.5);
        if (i % 100 == 7)
            n.pitchPoints[1].pitch -= 3.0;
        cells.push_back (std::make_shared<const model::NoteData> (n));
    }
    before = ranges.computedCount();
    notes.assign (std::make_shared<const model::NoteCellList> (cells));
    ranges.refresh (notes);
    for (int i = 0; i < count; ++i)
    {
        const auto& n = notes[(std::size_t) i];
        EXPECT_EQ (ranges.rangeOf (n, true), pianoroll::NarrowBentNote::curveRange (n)) << "note " << i;
    }
    EXPECT_EQ (ranges.computedCount() - before, 3u);
    cells.clear();
    notes.clear();
    ranges.refresh (notes);
    model::LateRelease::shared().drain();
}
