// The EXPRESSION panel's laid-out areas: the header strip reported once per change, the hit areas
// cleared before each layout.
#include "pianoroll/lanes/ExpressionPanelAreas.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

TEST (ExpressionPanelAreas, TheStripIsReportedOnlyWhenItChanges)
{
    test::RollBench bench;
    const auto& context = bench.roll().context();
    auto& areas = context.registries.folderStates.get<ExpressionPanelAreas>();
    std::vector<juce::Rectangle<int>> told;
    areas.onLaneStripArea = [&] (juce::Rectangle<int> r) { told.push_back (r); };
    setLaneStripArea (context, { 10, 20, 200, 18 });
    setLaneStripArea (context, { 10, 20, 200, 18 });
    EXPECT_EQ (told.size(), 1u) << "painting twice with the same strip tells once";
    for (const auto& r : { juce::Rectangle<int> (11, 20, 200, 18), { 11, 21, 200, 18 }, { 11, 21, 201, 18 }, { 11, 21, 201, 19 } })
        setLaneStripArea (context, r);
    EXPECT_EQ (told.size(), 5u) << "each of x, y, width and height counts";
    EXPECT_EQ (areas.laneStrip, juce::Rectangle<int> (11, 21, 201, 19));

    areas.laneTabs = { { 1, 2, 3, 4 } };
    areas.laneTabIds = { 7 };
    areas.addLaneButton = { 5, 5, 5, 5 };
    resetExpressionHitAreas (context);
    EXPECT_TRUE (areas.laneTabs.empty() && areas.laneTabIds.empty());
    EXPECT_TRUE (areas.addLaneButton.isEmpty() && areas.laneArea.isEmpty() && areas.header.isEmpty());
    EXPECT_EQ (areas.laneStrip, juce::Rectangle<int> (11, 21, 201, 19)) << "the strip is no hit area";
}
