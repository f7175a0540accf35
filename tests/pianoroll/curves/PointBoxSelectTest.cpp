// Ctrl with the right button draws a box over pitch points: the points inside become the point
// selection (Shift adds them to it), a toast counts them, and two neighbouring points caught
// alone select their segment too; nothing is edited.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace pointboxselect
{
// Runs a series of box drags over one bent note and a ghosted copy of its curve, and compares the
// point selection, the segment selection and the toast after each. The cases share one bench and
// run in order: the points selected by one case are the starting selection of the next, so
// reordering them changes what the Shift case should give.
const juce::ModifierKeys ctrlRight = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys ctrlShiftRight = ctrlRight.withFlags (juce::ModifierKeys::shiftModifier);

TEST (PointBoxSelect, CtrlRightDragSelectsThePointsInsideTheBox)
{
    RollBench bench { { 1000, 600 } };
    bench.showAround (3.0, 60.0);
    const int id = bench.addNote (60, 4.0, 2.0);
    std::vector<glimmerkey::model::PitchPoint> points (3);
    points[1].time = 0.5;
    points[2].time = 1.0;
    bench.sequence().setPitchPoints (id, points);
    const int ghost = bench.addNote (60, 8.0, 1.0);
    auto ghosted = *bench.note (ghost);
    ghosted.ghosted = true;
    ghosted.pitchPoints = points;
    bench.sequence().replaceNote (ghost, ghosted);
    bench.sequence().clearHistory();
    bench.tick();
    auto& selection = bench.state().selection;
    // Starts with a point that the first box misses, so that case can show the old selection being
    // replaced.
    selection.points.insert (id, 2);

    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        double toBeat;
        std::vector<int> selected;
        const char* toast;
        bool segment; ///< the segment between points 0 and 1 is selected
    };
    // The note's points lie at beats 4, 5 and 6, and the box starts at 3.5. Ending at 5.2 it
    // catches points 0 and 1. Ending at 4.3 it catches point 0 alone, which Shift adds to the 0
    // and 1 left by the first case: still two points, and their segment is selected again.
    const Case cases[] = {
        { "the first two points, replacing the selection", ctrlRight, 5.2, { 0, 1 }, "2 points selected", true },
        { "Shift adds the first to what was selected", ctrlShiftRight, 4.3, { 0, 1 }, "2 points selected", true },
        { "a box past the ghosted note catches only the note's points", ctrlRight, 9.5, { 0, 1, 2 }, "3 points selected", false },
        { "one point", ctrlRight, 4.3, { 0 }, "1 point selected", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bench.pressOnGrid (3.5, 62.0, c.mods);
        bench.dragTo (c.toBeat, 58.0, c.mods);
        bench.release();
        EXPECT_EQ (selection.points.size(), c.selected.size());
        for (const int i : c.selected)
            EXPECT_TRUE (selection.points.contains (id, i)) << "point " << i;
        EXPECT_FALSE (bench.state().overlays.band.active);
        EXPECT_EQ (bench.toast(), c.toast);
        EXPECT_EQ (selection.segments.contains (id, 0), c.segment);
        // Cleared so that a segment found after the next drag was selected by that drag.
        selection.segments.clear();
    }
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_EQ (bench.sequence().copyNotes().size(), 2u) << "no note was made";
}
} // namespace pointboxselect
