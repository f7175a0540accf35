// The dashed boxes and their handles around selected notes and selected pitch points stay inside
// the note grid: a box that reaches past the grid's top edge does not paint over the ruler.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
TEST (SelectionBoxClip, TheBoxesAndTheirHandlesPaintOnlyInsideTheGrid)
{
    struct Case
    {
        const char* name;
        int tool;
        bool points;
    };
    const Case cases[] = { { "note box", pianoroll::toolSelect, false }, { "point box", pianoroll::toolPencil, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench { { 1000, 600 } };
        bench.state().tool.tool = c.tool;
        bench.showAround (4.0, 60.0);
        const auto grid = bench.geometry().noteGridArea();
        // A note whose row lies on the grid's top edge, its three points on that row.
        const int key = bench.geometry().yToNoteNumber (grid.getY() + 1.0f);
        const int id = bench.addNote (key, 3.0, 3.0);
        bench.sequence().setPitchPoints (id, { { 0.1, 0.0 }, { 0.5, 0.0 }, { 0.9, 0.0 } });
        bench.roll().context().model.syncNotes();

        const auto plain = bench.render();
        auto& selection = bench.state().selection;
        selection.notes = { id };
        selection.primaryId = id;
        if (c.points)
            for (int i = 0; i < 3; ++i)
                selection.points.insert (id, i);
        const auto boxed = bench.render();
        writeReviewPicture (boxed, juce::String ("selection-box-clip-") + (c.points ? "points" : "notes") + ".png");

        // What else a selection changes (the header's hint, the overview) lies far from the grid:
        // the strip of 12 pixels around the grid's edges is where a box would spill.
        const auto spill = grid.expanded (12.0f);
        int outside = 0, inside = 0;
        for (int y = juce::jmax (0, (int) spill.getY()); y < juce::jmin (boxed.getHeight(), (int) spill.getBottom()); ++y)
            for (int x = juce::jmax (0, (int) spill.getX()); x < juce::jmin (boxed.getWidth(), (int) spill.getRight()); ++x)
                if (plain.getPixelAt (x, y) != boxed.getPixelAt (x, y))
                    (grid.contains ((float) x + 0.5f, (float) y + 0.5f) ? inside : outside) += 1;
        EXPECT_GT (inside, 0) << "the box is drawn";
        EXPECT_EQ (outside, 0) << "nothing of the box outside the grid";
    }
}
} // namespace glimmerkey::test
