// A view zoomed out over more notes than the grid has pixel columns: the markers of a note
// narrower than one marker are left out, those of a note as narrow in a view that is not crowded
// still show.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

namespace
{
using glimmerkey::test::RollPaintBench;

/** Pixels around the bent note `id` that its pitch-point markers change: the same frame painted
    with the markers hidden and shown. */
int markerPixelsAround (RollPaintBench& bench, int id)
{
    bench.state.curveEdit.pitchPointsHidden = true;
    const auto hidden = bench.render();
    bench.state.curveEdit.pitchPointsHidden = false;
    const auto shown = bench.render();
    const auto box = bench.noteBox (id).getSmallestIntegerContainer().expanded (12);
    return RollPaintBench::pixelsChanged (hidden, shown, box);
}
} // namespace

TEST (CrowdedViewMarks, ANoteNarrowerThanAMarkerShowsNoMarkersOnlyWhenTheViewIsCrowded)
{
    struct Case
    {
        const char* name;
        int plainNotesInView;
        bool markersShown;
    };
    const Case cases[] = {
        { "a few notes in view", 40, true },
        { "more notes in view than the grid has pixel columns", 2400, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench bench (1200, 700);
        bench.hideBackdrop();
        // Two pixels a beat: a note of one beat is far narrower than a marker.
        bench.zoomToPixelsPerBeat (2.0f);
        bench.scrollTo (0.0, 72.0);

        glimmerkey::model::NoteData bent;
        bent.noteNumber = 66;
        bent.startBeat = 100.0;
        bent.lengthBeats = 1.0;
        bent.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 1.0),
                             RollPaintBench::pitchPoint (1.0, 0.0) };
        int id = -1;
        {
            // Published once: thousands of notes added one by one would publish the whole list
            // after each of them.
            const glimmerkey::model::NoteSequence::BatchScope batch (bench.sequence);
            id = bench.addNote (bent);
            // Plain notes on a row of their own, spread over the beats in view.
            for (int i = 0; i < c.plainNotesInView; ++i)
                bench.addNote (60, 2.0 + i * (400.0 / c.plainNotesInView), 0.1);
        }

        const int changed = markerPixelsAround (bench, id);
        if (c.markersShown)
            EXPECT_GT (changed, 20);
        else
            EXPECT_EQ (changed, 0);
    }
}

TEST (CrowdedViewMarks, ASelectedBentNoteInViewKeepsItsEndHandleWhenTheSelectionIsLargerThanTheView)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    glimmerkey::model::NoteData bent;
    bent.noteNumber = 66;
    bent.startBeat = 2.0;
    bent.lengthBeats = 2.0;
    bent.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (1.0, 1.0) };
    const int id = bench.addNote (bent);
    // The primary note and many more selected notes lie far past the beats in view.
    bench.state.selection.primaryId = bench.addNote (60, 3000.0, 1.0);
    for (int i = 0; i < 50; ++i)
        bench.state.selection.notes.insert (bench.addNote (62, 3002.0 + i, 0.5));

    const auto unselected = bench.render();
    bench.state.selection.notes.insert (id);
    const auto selected = bench.render();
    const auto box = bench.noteBox (id);
    // The handle sits a little past the note's end, at the curve's height there.
    const juce::Rectangle<int> beside ((int) box.getRight() + 8, (int) box.getY() - 40, 40, (int) box.getHeight() + 80);
    EXPECT_GT (RollPaintBench::pixelsChanged (unselected, selected, beside), 20);
}
