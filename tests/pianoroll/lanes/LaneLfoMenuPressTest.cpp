// A right press inside an LFO of the lane shown opens that LFO's menu, ahead of the segment menu,
// on a CC lane and on a note's expression curve.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace lanelfomenupresstest
{
// Holds the last menu request: the owner is a lane id or a note id depending on ccLane, and the
// index is the LFO's place in that owner's list. The count shows whether a later press opened a
// menu again.
struct Shown
{
    bool ccLane = false;
    int owner = -1, index = -1, count = 0;
};

class LaneLfoMenuPress : public ::testing::Test
{
protected:
    LaneLfoMenuPress() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
        // Both hooks are replaced with recorders, so a press leaves a record here instead of
        // opening a real menu. The new count is worked out from the old record before the
        // assignment overwrites it.
        lanes().showExpressionLfoMenu = [this] (const pr::RollContext&, int owner, int index, juce::Point<int>) {
            shown = { false, owner, index, shown.count + 1 };
        };
        lanes().showCcLaneLfoMenu = [this] (const pr::RollContext&, int owner, int index, juce::Point<int>) {
            shown = { true, owner, index, shown.count + 1 };
        };
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Point<int> laneAt (double beat, double value)
    {
        const auto area = bench.geometry().expressionLaneArea().toFloat();
        return { juce::roundToInt (bench.geometry().beatToX (beat)), juce::roundToInt (pr::expressionValueToY (value, area)) };
    }
    void rightClick (juce::Point<int> p)
    {
        bench.pressAt (p, juce::ModifierKeys::rightButtonModifier);
        bench.release();
    }
    // Paints again after the click, so the next press meets the lane that the click brought up.
    void clickBox (juce::Rectangle<float> box)
    {
        bench.pressAt ({ juce::roundToInt (box.getCentreX()), juce::roundToInt (box.getCentreY()) });
        bench.release();
        bench.paintReport();
    }

    RollBench bench;
    Shown shown;
};

TEST_F (LaneLfoMenuPress, ACcLaneLfoTakesTheRightPressOverItsSegment)
{
    auto& seq = bench.sequence();
    const int id = seq.addCCLane (1, "");
    seq.setCCLanePoints (id, { { 0.0, 0.5 }, { 8.0, 0.5 } });
    seq.changeCCLane (id, [] (model::CCAutomationLane& lane) {
        // Only a time range is set, with no anchors and no rendered points, so the press has to be
        // matched by time alone.
        model::CCLaneLfo lfo;
        lfo.startTime = 2.0;
        lfo.endTime = 6.0;
        lane.lfos.push_back (lfo);
    });
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    clickBox (lanes().areas.ccChips[0]);
    // Beat 4 at 0.5 lies on the line between the lane's two points as well as inside the LFO, so
    // both menus could claim this press.
    rightClick (laneAt (4.0, 0.5));
    EXPECT_EQ (shown.count, 1);
    EXPECT_TRUE (shown.ccLane);
    EXPECT_EQ (shown.owner, id);
    EXPECT_EQ (shown.index, 0);
    // Outside the LFO the press does not open it.
    rightClick (laneAt (7.0, 0.5));
    EXPECT_EQ (shown.count, 1);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (LaneLfoMenuPress, ANoteLfoOfTheCurveShownOpensItsMenu)
{
    const int id = bench.addNote (60, 1.0, 4.0);
    auto& seq = bench.sequence();
    seq.setPressurePoints (id, { { 0.0, 0.5 }, { 1.0, 0.5 } });
    auto n = *seq.findNote (id);
    model::ExpressionLfo slide;
    slide.type = 1;
    // The slide LFO covers the whole note and comes first in the list, so it would win every press
    // if the curve shown were not taken into account.
    slide.startTime = 0.0;
    slide.endTime = 1.0;
    model::ExpressionLfo pressure;
    pressure.type = 0;
    pressure.startTime = 0.25;
    pressure.endTime = 0.75;
    n.expressionLfos = { slide, pressure };
    seq.replaceNote (id, n);
    bench.tick();
    bench.state().selection.primaryId = id;
    bench.state().selection.notes.insert (id);
    clickBox (lanes().areas.tabs[1]);
    // The curve is flat at 0.5 and the press is at 0.9, so the LFO is hit anywhere in the lane's
    // height and not just near the line.
    rightClick (laneAt (3.0, 0.9)); // t = 0.5, inside the pressure LFO
    EXPECT_EQ (shown.count, 1);
    EXPECT_FALSE (shown.ccLane);
    EXPECT_EQ (shown.owner, id);
    EXPECT_EQ (shown.index, 1); // the slide LFO does not count on the pressure lane
    // Beat 1.2 is before the pressure LFO's start at 0.25 but still inside the slide LFO, so an
    // unchanged count also shows that the hidden curve's LFO stays out of it.
    rightClick (laneAt (1.2, 0.9)); // t = 0.05, outside
    EXPECT_EQ (shown.count, 1);
}
} // namespace lanelfomenupresstest
