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

#include <set>
#include <vector>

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
    EXPECT_EQ (bench.state().hover.hoverHelp, "Drag to move  |  Alt+Click: bezier handles  |  RClick: menu") << "the last of two points";
    const auto m = at (3.0, 0.5);
    bench.moveToPoint ({ juce::roundToInt (m.x), juce::roundToInt (m.y) });
    EXPECT_EQ (bench.state().hover.hoverHelp, "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  Click: Add point");
}
// A point's hint names what a right click on it does, and the right click does it: a point after
// the first of a curve of three or more goes; the first point, a point of a two-point curve and
// one of several selected points open the menu; on a CC lane a point goes while another stays.
TEST_F (LaneHover, APointsHintNamesWhatARightClickOnItDoes)
{
    const juce::String drag ("Drag to move  |  Alt+Click: bezier handles");
    auto& lanes = bench.roll().registries().folderStates.get<pr::LanesState>();
    struct Case
    {
        const char* what;
        std::vector<glimmerkey::model::AutomationPoint> points; ///< the note's pressure, or the CC lane's
        bool ccLane;
        double beat, value;       ///< the point pressed
        std::set<int> selected;   ///< lane points selected before
        const char* rightClick;   ///< the hint's last part
        size_t pointsAfter;
        bool menu;
    };
    const Case cases[] = {
        { "a middle point", { { 0.0, 0.0 }, { 0.5, 0.5 }, { 1.0, 1.0 } }, false, 3.0, 0.5, {}, "  |  RClick: delete", 2, false },
        { "the first point", { { 0.0, 0.0 }, { 0.5, 0.5 }, { 1.0, 1.0 } }, false, 1.0, 0.0, {}, "  |  RClick: menu", 3, true },
        { "a point of two", { { 0.0, 0.0 }, { 1.0, 1.0 } }, false, 5.0, 1.0, {}, "  |  RClick: menu", 2, true },
        { "one of two selected", { { 0.0, 0.0 }, { 0.5, 0.5 }, { 1.0, 1.0 } }, false, 3.0, 0.5, { 1, 2 }, "  |  RClick: menu", 3, true },
        { "a CC point of two", { { 1.0, 0.2 }, { 5.0, 0.8 } }, true, 1.0, 0.2, {}, "  |  RClick: delete", 1, false },
        { "the only CC point", { { 3.0, 0.5 } }, true, 3.0, 0.5, {}, "", 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& seq = bench.sequence();
        auto& selection = bench.state().selection;
        selection.clear();
        selection.primaryId = id;
        selection.notes.insert (id);
        lanes.exprSelection.clear();
        lanes.ccSelection.clear();
        int laneId = -1;
        if (c.ccLane)
        {
            laneId = seq.addCCLane (1, "");
            seq.setCCLanePoints (laneId, c.points);
            bench.roll().context().model.syncLanes();
            bench.state().panels.expression.laneKind = 4;
            bench.state().panels.expression.laneId = laneId;
        }
        else
        {
            seq.setPressurePoints (id, c.points);
            bench.tick();
            bench.state().panels.expression.laneKind = 1;
            lanes.exprSelection.owner = id;
            lanes.exprSelection.indexes = c.selected;
        }
        bench.paintReport();
        const auto p = at (c.beat, c.value).roundToInt();
        bench.moveToPoint (p);
        EXPECT_EQ (bench.state().hover.hoverHelp, drag + c.rightClick);

        const int menusBefore = bench.noteMenusCaught;
        bench.pressAt (p, juce::ModifierKeys::rightButtonModifier);
        bench.release();
        if (c.ccLane)
        {
            size_t left = 0;
            for (const auto& l : seq.copyCCLanes())
                if (l.laneId == laneId)
                    left = l.points.size();
            EXPECT_EQ (left, c.pointsAfter);
        }
        else
            EXPECT_EQ (bench.note (id)->pressurePoints.size(), c.pointsAfter);
        EXPECT_EQ (bench.noteMenusCaught > menusBefore, c.menu);
    }
}
} // namespace lanehovertest
