// The EXPRESSION panel's laid-out areas: the header's free strip told to its owner once per change
// as the roll paints, and hit areas cleared before each layout.
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/ExpressionPanelAreas.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

TEST (ExpressionPanelAreas, TheStripIsReportedOnlyWhenItChanges)
{
    test::RollBench bench ({ 1000, 600 });
    auto& areas = bench.roll().registries().folderStates.get<ExpressionPanelAreas>();
    std::vector<juce::Rectangle<int>> told;
    areas.onLaneStripArea = [&] (juce::Rectangle<int> r) { told.push_back (r); };

    // The collapsed panel leaves a strip right of its label; two paints tell it once.
    bench.roll().setExpressionPanelOpen (false);
    bench.paintReport();
    bench.render();
    ASSERT_EQ (told.size(), 1u);
    EXPECT_FALSE (told[0].isEmpty());
    bench.render();
    EXPECT_EQ (told.size(), 1u) << "painting twice with the same strip tells once";

    // Opened, the header is full of the panel's own controls: the strip goes.
    bench.roll().setExpressionPanelOpen (true);
    bench.paintReport();
    bench.render();
    ASSERT_GE (told.size(), 2u);
    EXPECT_TRUE (told.back().isEmpty());

    // Each of x, y, width and height counts.
    const auto before = told.size();
    for (const auto& r : { juce::Rectangle<int> (11, 20, 200, 18), { 11, 21, 200, 18 }, { 11, 21, 201, 18 }, { 11, 21, 201, 19 } })
        setLaneStripArea (bench.roll().context(), r);
    EXPECT_EQ (told.size(), before + 4);
    EXPECT_EQ (areas.laneStrip, juce::Rectangle<int> (11, 21, 201, 19));
}

TEST (ExpressionPanelAreas, APaintClearsAreasItNoLongerLaysOut)
{
    test::RollBench bench ({ 1000, 600 });
    auto& lanes = bench.roll().registries().folderStates.get<LanesState>();
    bench.roll().setExpressionPanelOpen (true);
    bench.paintReport();
    bench.render();
    EXPECT_FALSE (lanes.areas.rec.isEmpty());
    EXPECT_TRUE (lanes.areas.lock.isEmpty()) << "LOCK belongs to the CC lanes";

    // Stale rectangles from an earlier layout: the next paint clears them before it lays out.
    lanes.areas.lock = { 5, 5, 40, 20 };
    lanes.areas.ccChips = { { 1, 2, 3, 4 } };
    bench.roll().setExpressionPanelOpen (false);
    bench.paintReport();
    bench.render();
    EXPECT_TRUE (lanes.areas.lock.isEmpty() && lanes.areas.rec.isEmpty() && lanes.areas.ccChips.empty());

    lanes.areas.rec = { 5, 5, 40, 20 };
    resetExpressionHitAreas (bench.roll().context());
    EXPECT_TRUE (lanes.areas.rec.isEmpty() && lanes.areas.toggle.isEmpty());
}
