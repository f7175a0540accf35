// Choosing the curve the grid edits with Alt+1..4, what the grid then shows over the notes, and
// presses and drags reaching that curve only while it is chosen.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;
namespace gl = glimmerkey::pianoroll::gridlanes;

namespace gridlanemodetest
{
bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) < tolerance && std::abs (a.getGreen() - b.getGreen()) < tolerance
           && std::abs (a.getBlue() - b.getBlue()) < tolerance;
}

/** Whether a pixel of `colour` lies within `reach` px of p. */
bool colourNear (const juce::Image& image, juce::Point<int> p, juce::Colour colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (near (image.getPixelAt (p.x + dx, p.y + dy), colour))
                return true;
    return false;
}

class GridLaneMode : public ::testing::Test
{
protected:
    GridLaneMode() : bench ({ 1000, 700 })
    {
        bench.showAround (2.0, 64.0);
        bench.state().tool.tool = pr::toolPencil;
        primary = curvedNote (64, 4.0);
        other = curvedNote (64, 8.0);
        auto& selection = bench.state().selection;
        selection.notes.insert (primary);
        selection.primaryId = primary;
    }

    int curvedNote (int pitch, double start)
    {
        const int id = bench.addNote (pitch, start, 2.0);
        bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 0.5, 0.6 }, { 1.0, 0.2 } });
        bench.tick();
        return id;
    }
    const model::NoteData& shown (int id) { return *bench.roll().context().model.notes().findById (id); }
    juce::Point<int> pointOf (int id, int index) { return gl::pointPosition (bench.geometry(), shown (id), 0, index).roundToInt(); }
    juce::Point<int> laneAt (int id, double t, double value)
    {
        const auto g = bench.geometry();
        const auto& n = shown (id);
        return juce::Point<float> (g.beatToX (n.startBeat + t * n.lengthBeats), gl::baselineY (g, n) - (float) value * 5.0f * g.rowHeight())
            .roundToInt();
    }

    RollBench bench;
    int primary = -1, other = -1;
};

TEST_F (GridLaneMode, AltAndADigitChooseTheCurveAndSayWhichItIs)
{
    struct Case
    {
        const char* key;
        int lane;
        const char* toast;
    };
    for (const auto& c : { Case { "Alt+2", 1, "Pan (X) - CC10" }, Case { "Alt+3", 3, "Slide (Y) - CC74" },
                           Case { "Alt+4", 2, "Pressure (Z) - Aftertouch" }, Case { "Alt+1", 0, "Pitch lane (bend curve)" } })
    {
        SCOPED_TRACE (c.key);
        EXPECT_TRUE (bench.typeKey (c.key));
        EXPECT_EQ (bench.state().tool.expressionLaneInEdit, c.lane);
        EXPECT_EQ (bench.toast(), c.toast);
    }
    // The digits alone, or with Ctrl as well, leave the lane alone.
    bench.typeKey ("Alt+4");
    bench.typeKey ("2");
    bench.typeKey ("Ctrl+Alt+2");
    EXPECT_EQ (bench.state().tool.expressionLaneInEdit, 2);
}

TEST_F (GridLaneMode, TheChosenCurveIsDrawnOverTheNotesThePrimaryOneStrongest)
{
    const auto orange = pr::lanepaint::curveColour (1);
    bench.paintReport();
    EXPECT_FALSE (bench.paintReport().contains ("drawGridLanes")) << "no lane in edit: nothing over the notes";
    const auto before = bench.render();
    EXPECT_FALSE (near (before.getPixelAt (pointOf (primary, 1).x, pointOf (primary, 1).y), orange));

    bench.typeKey ("Alt+4");
    EXPECT_TRUE (bench.paintReport().contains ("drawGridLanes"));
    const auto image = bench.render();
    // The primary note's middle point in the curve's own colour, where its lane puts it (the
    // end points sit on the note's edges, under the selection's own marks).
    EXPECT_TRUE (near (image.getPixelAt (pointOf (primary, 1).x, pointOf (primary, 1).y), orange));
    // The line between them follows the curve's value, three rows up for 0.6 at the middle.
    EXPECT_TRUE (colourNear (image, laneAt (primary, 0.25, shown (primary).expressionAt (0, 4.5)), orange));
    // Another note's point is shown, faded.
    const auto faded = image.getPixelAt (pointOf (other, 1).x, pointOf (other, 1).y);
    EXPECT_FALSE (near (faded, orange));
    EXPECT_GT (faded.getRed(), faded.getBlue() + 20) << "tinted by the curve's colour";

    // Pan is drawn in its own colour from its own points.
    bench.sequence().setPanPoints (primary, { { 0.0, 0.9 }, { 1.0, 0.9 } });
    bench.tick();
    bench.typeKey ("Alt+2");
    const auto pan = bench.render();
    const auto at = gl::pointPosition (bench.geometry(), shown (primary), 2, 0).roundToInt();
    EXPECT_TRUE (near (pan.getPixelAt (at.x + 1, at.y), pr::lanepaint::curveColour (3)));
}

TEST_F (GridLaneMode, PressesAndDragsEditTheChosenCurveOnlyWhileItIsChosen)
{
    bench.typeKey ("Alt+4");
    const int depth = bench.undoDepth();
    bench.pressAt (pointOf (primary, 1));
    bench.dragToPoint (laneAt (primary, 0.5, 0.9));
    bench.release();
    EXPECT_NEAR (bench.note (primary)->pressurePoints[1].value, 0.9, 0.05);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    // The primary note's band adds a point, dragged in the same step.
    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.pressAt (laneAt (primary, 0.75, 0.3), altLeft);
    bench.dragToPoint (laneAt (primary, 0.75, 0.5), altLeft);
    bench.release();
    ASSERT_EQ (bench.note (primary)->pressurePoints.size(), 4u);
    EXPECT_NEAR (bench.note (primary)->pressurePoints[2].value, 0.5, 0.05);
    EXPECT_EQ (bench.undoDepth(), depth + 2);

    // A right press on a point above the selected note erases it, as one step; on empty grid away
    // from any point it clears the selection as ever.
    bench.pressAt (pointOf (primary, 1), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_EQ (bench.note (primary)->pressurePoints.size(), 3u);
    EXPECT_EQ (bench.undoDepth(), depth + 3);
    EXPECT_EQ (bench.state().selection.primaryId, primary);
    bench.pressOnGrid (7.0, 56.0, juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_EQ (bench.state().selection.primaryId, -1);
    bench.state().selection.notes = { primary };
    bench.state().selection.primaryId = primary;

    // Back on the pitch curve the same press and drag leave pressure alone.
    bench.typeKey ("Alt+1");
    const auto kept = bench.note (primary)->pressurePoints;
    bench.pressAt (pointOf (primary, 1));
    bench.dragToPoint (laneAt (primary, 0.5, 0.2));
    bench.release();
    EXPECT_EQ (bench.note (primary)->pressurePoints, kept);
}
} // namespace gridlanemodetest
