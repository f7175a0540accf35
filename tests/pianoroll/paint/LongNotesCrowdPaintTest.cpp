// A crowded view of long bent notes (a resize that stretched every note of a big sketch across the
// view): tens of thousands of notes cross every column. The notes pass draws whole only the notes
// on top of their row somewhere; one under a note of its row at every column shows only where its
// curve leaves theirs and is drawn as the keys its curve covers there, and so is one that shows
// only its end, a few columns wide, from under the notes of its row that start after it. Notes
// and marks that lie wholly outside the clip are not drawn at all.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/CountedNotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

/** `count` bent notes of a dozen points, `length` beats each, starting an eighth of a beat apart
    on the `keys` keys from `lowest` up, each bent its own way (a take's notes, stretched). */
void addLongBentNotes (RollPaintBench& bench, int count, double length, int lowest, int keys)
{
    const model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = lowest + i % keys;
        n.startBeat = i * 0.125;
        n.lengthBeats = length;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5));
        bench.addNote (n);
    }
}
} // namespace

TEST (LongNotesCrowdPaint, NotesUnderTheTopNotesOfTheirRowCostOneFillEach)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (0.5f);
    bench.scrollTo (0.0, 76.0);
    // 8,000 notes of 400 beats (200 px) on a dozen keys: on each key a note starts every 1.5
    // beats, several in every 4 px column, and far more notes lie in view than the grid has
    // pixel columns.
    constexpr int keys = 12;
    addLongBentNotes (bench, 8000, 400.0, 60, keys);
    // The bodies alone: each mark is a picture of its own.
    bench.state.curveEdit.pitchPointsHidden = true;
    const auto count = glimmerkey::test::countNotesPassDraws (bench);
    glimmerkey::test::writeReviewPicture (count.image, "long-notes-crowd.png");

    const auto grid = bench.layout().grid;
    const int columns = (int) std::ceil (grid.getWidth() / 4.0f) + 32;
    const int rows = keys + 4; // the bends reach a key or two beyond
    // Drawn whole, each note that shows costs its ribbon's layers or its picture: four notes a
    // column of each row (over three a column and row here). The notes on top of their row cost
    // that once a column at most; the ones under them one fill each.
    EXPECT_LT (count.paths + count.images, columns * rows) << "the notes under the top ones were drawn whole";
    EXPECT_GT (count.paths + count.images, 0) << "the top notes were not drawn";
    EXPECT_GT (count.rects, columns * rows) << "the notes under the top ones were not drawn at all";
}

TEST (LongNotesCrowdPaint, AStaircaseOfLongNotesDrawsWholeOnlyTheNotesThatShowMoreThanTheirEnds)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (1.0f);
    bench.scrollTo (0.0, 80.0);
    // 3,000 notes of 40 beats (40 px) on 16 keys: on each key a note starts every 2 beats (2 px),
    // so each shows its own first few pixels from under the ones after it, and the last few of
    // each key show whole. Far more notes lie in view than the grid has pixel columns.
    constexpr int keys = 16;
    addLongBentNotes (bench, 3000, 40.0, 60, keys);
    bench.state.curveEdit.pitchPointsHidden = true;
    const auto count = glimmerkey::test::countNotesPassDraws (bench);
    glimmerkey::test::writeReviewPicture (count.image, "long-notes-staircase.png");

    // Drawn whole, a note costs its ribbon's few layers or its picture: the notes that show more
    // than a sliver (about one a key, and those the grid's edges cut) may cost that, the
    // staircase's thousands of ends one narrow body each.
    EXPECT_LT (count.paths + count.images, 16 * keys) << "the notes showing their ends alone were drawn whole";
    EXPECT_GT (count.paths + count.images, 0) << "the notes on top of their keys were not drawn";
}

TEST (LongNotesCrowdPaint, NotesAndMarksOutsideTheClipAreNotDrawn)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (20.0f);
    // The view shows the keys from 120 down; the notes lie on the 48 keys from 20 up, far below it.
    bench.scrollTo (0.0, 120.0);
    addLongBentNotes (bench, 200, 60.0, 20, 48);
    const auto grid = bench.layout().grid;
    ASSERT_GT (bench.geometry().pitchToY (20.0 + 48.0 + 4.0), grid.getBottom() + 100.0f) << "the notes must lie below the view";
    const auto count = glimmerkey::test::countNotesPassDraws (bench);
    EXPECT_EQ (count.images, 0) << "point marks below the view were drawn";
    EXPECT_EQ (count.paths, 0) << "bodies below the view were drawn";
}

TEST (LongNotesCrowdPaint, NotesBelowTheClipMeasureTheirCurvesOnlyWhenTheyChange)
{
    // Long bent notes far below the view (each frame asks whether its curve reaches the clip), and
    // one on a row just below it bent an octave up, into the view.
    RollPaintBench bench (600, 400);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (20.0f);
    bench.scrollTo (0.0, 120.0);
    addLongBentNotes (bench, 200, 60.0, 20, 48);
    const auto grid = bench.layout().grid;
    const double below = std::ceil (bench.geometry().yToPitch (grid.getBottom())) - 3.0;
    model::NoteData up;
    up.noteNumber = (int) below;
    up.startBeat = 2.0;
    up.lengthBeats = 8.0;
    up.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 12.0),
                       RollPaintBench::pitchPoint (1.0, 12.0) };
    const int upId = bench.addNote (up);
    ASSERT_GT (bench.geometry().pitchToY (below), grid.getBottom() + 20.0f) << "the bent-up note's row must lie below the view";

    bench.render(); // the first frame also settles the layout
    const auto first = bench.render();
    const auto measured = bench.memory.narrowRanges.reachesMeasured();
    ASSERT_GE (measured, (std::size_t) 200) << "the notes below the view were not asked for their reach";
    EXPECT_EQ (bench.memory.selected.size() + bench.memory.unselected.size(), 1u) << "only the bent-up note reaches the view";

    const auto noteId = bench.sequence.copyNotes().front().id;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::size_t more;
        bool sameAsFirst;
    };
    const Step steps[] = {
        { "the same frame again (a hover, the playhead)", [] {}, 0, true },
        { "the view a pixel along the beats", [&] { bench.scrollTo (0.05, 120.0); }, 0, false },
        { "one note far below bent further", [&] {
             auto n = *bench.note (noteId);
             for (auto& p : n.pitchPoints)
                 p.pitch -= 1.0;
             bench.replaceNote (n);
         }, 1, false },
    };
    auto total = measured;
    for (const auto& step : steps)
    {
        step.change();
        const auto frame = bench.render();
        total += step.more;
        EXPECT_EQ (bench.memory.narrowRanges.reachesMeasured(), total) << step.what;
        total = bench.memory.narrowRanges.reachesMeasured();
        EXPECT_EQ (bench.memory.selected.size() + bench.memory.unselected.size(), 1u) << step.what;
        if (step.sameAsFirst)
            EXPECT_EQ (RollPaintBench::pixelsChanged (first, frame, first.getBounds()), 0) << step.what;
    }

    // The bent-up note still shows its rise into the view, as it did on the first frame.
    bench.scrollTo (0.0, 120.0);
    const auto again = bench.render();
    glimmerkey::test::writeReviewPicture (again, "long-notes-crowd-bent-up-from-below.png");
    const auto box = bench.noteBox (upId);
    int shown = 0;
    for (int x = (int) box.getX() + (int) (box.getWidth() * 0.6f); x < (int) box.getRight() - 2; ++x)
        for (int y = (int) grid.getY(); y < (int) grid.getBottom(); ++y)
            shown += RollPaintBench::pixel (again, juce::Point<int> (x, y)).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (shown, 20) << "the note bent up into the view was not drawn";
}
