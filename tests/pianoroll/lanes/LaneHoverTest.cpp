// The hover over a note's curve in the expression panel: a point strictly within 10 px, the
// curve between points within 12 px, nothing on a note 1 px wide; the texts the roll shows.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneHoverHints.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lanehovertest
{
class LaneHover : public ::testing::Test
{
protected:
    LaneHover() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
        id = bench.addNote (60, 1.0, 4.0);
        bench.sequence().setPressurePoints (id, { { 0.0, 0.0 }, { 1.0, 1.0 } });
        bench.tick();
    }
    const glimmerkey::model::NoteData& note() { return *bench.roll().context().model.notes().findById (id); }
    juce::Rectangle<float> area() { return bench.geometry().expressionLaneArea().toFloat(); }
    juce::Point<float> at (double beat, double value)
    {
        return { bench.geometry().beatToX (beat), pr::expressionValueToY (value, area()) };
    }
    int hover (juce::Point<float> p) { return pr::noteLaneHoverAt (bench.roll().context(), note(), 0, p); }

    RollBench bench;
    int id = -1;
};

TEST_F (LaneHover, PointsWithinTenPixelsAndTheCurveWithinTwelve)
{
    // A point of value 0 is hit where it is drawn, 1/11 of the lane above its bottom.
    const auto first = at (1.0, 0.0);
    EXPECT_NEAR (first.y, area().getBottom() - area().getHeight() / 11.0f, 0.01f);
    EXPECT_EQ (hover (first), 1);
    EXPECT_EQ (hover (first + juce::Point<float> (0.0f, -9.9f)), 1);
    EXPECT_NE (hover (first + juce::Point<float> (-10.0f, 0.0f)), 1); // exactly 10 px: not a point
    const auto mid = at (3.0, 0.5);
    EXPECT_EQ (hover (mid), 2);
    EXPECT_EQ (hover (mid + juce::Point<float> (0.0f, 12.0f)), 2);
    EXPECT_EQ (hover (mid + juce::Point<float> (0.0f, 12.5f)), 0);
    EXPECT_EQ (pr::noteLaneHoverText (1), "Drag to move  |  Alt+Click: bezier handles  |  RClick: menu");
    EXPECT_EQ (pr::noteLaneHoverText (2), "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  Click: Add point");
}

TEST_F (LaneHover, OnePointOffersNoSegmentAndANarrowNoteNothing)
{
    bench.sequence().setPressurePoints (id, { { 0.5, 0.5 } });
    bench.tick();
    EXPECT_EQ (hover (at (3.0, 0.5)), 1);
    EXPECT_EQ (hover (at (3.5, 0.5)), 0); // on the flat value, but one point has no segment
    const float perBeat = bench.geometry().beatToX (1.0) - bench.geometry().beatToX (0.0);
    bench.sequence().setNoteTiming (id, 1.0, 1.0 / perBeat);
    bench.tick();
    EXPECT_EQ (hover (at (1.0, 0.5)), 0);
}

TEST_F (LaneHover, MovingOverThePrimaryNotesPointShowsThePointText)
{
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    const auto tab = bench.roll().registries().folderStates.get<pr::LanesState>().areas.tabs[1];
    bench.pressAt ({ juce::roundToInt (tab.getCentreX()), juce::roundToInt (tab.getCentreY()) });
    bench.release();
    bench.paintReport();
    const auto p = at (5.0, 1.0);
    bench.moveToPoint ({ juce::roundToInt (p.x), juce::roundToInt (p.y) });
    EXPECT_EQ (bench.state().hover.hoverHelp, pr::noteLaneHoverText (1));
    const auto m = at (3.0, 0.5);
    bench.moveToPoint ({ juce::roundToInt (m.x), juce::roundToInt (m.y) });
    EXPECT_EQ (bench.state().hover.hoverHelp, pr::noteLaneHoverText (2));
}
} // namespace lanehovertest
