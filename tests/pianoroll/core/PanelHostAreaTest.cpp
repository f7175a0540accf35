// Where side panels may sit: under the header, left of the navigation bar, never empty.

#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollPaintBench;

TEST (PanelHostArea, SpansUnderTheHeaderLeftOfTheNavigationBarAndIsNeverEmpty)
{
    struct Case
    {
        int width, height;
        float scale;
        int expectedWidth;
    };
    // The navigation bar takes ceil (52 x scale); a roll narrower than it leaves 1 px.
    const Case cases[] = { { 1000, 600, 1.0f, 948 }, { 1000, 600, 1.25f, 935 }, { 1000, 600, 1.5f, 922 }, { 40, 600, 1.0f, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " px at " + juce::String (c.scale));
        RollPaintBench bench (c.width, c.height, c.scale);
        const auto geo = bench.geometry();
        const auto area = glimmerkey::pianoroll::panelHostArea (geo);
        EXPECT_EQ (area.getX(), 0);
        EXPECT_EQ (area.getY(), geo.headerHeight());
        EXPECT_EQ (area.getWidth(), c.expectedWidth);
        EXPECT_EQ (area.getHeight(), c.height - geo.headerHeight());
    }
}
