// The roll's metre utilities: where the sketch's beat 0 lies on the host's timeline and how long
// one beat of the metre is.
#include "pianoroll/core/GridColumn.h"
#include "pianoroll/core/RollTimeState.h"
#include "pianoroll/core/TimeSignatures.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;

TEST (RollMetre, BarOffsetAndBeatUnit)
{
    struct Case
    {
        int numerator, denominator;
        double startBar, offset, unit;
    };
    const Case cases[] = {
        { 6, 8, 3, 6, 0.5 },
        { 4, 4, 1, 0, 1 },
        { 7, 8, 1, 0, 0.5 },
        { 3, 2, 1, 0, 2 },
        { 3, 4, 5, 12, 1 },
        { 4, 0, 2, 4, 1 }, // a host without a usable denominator plays as 4/4
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.numerator) + "/" + std::to_string (c.denominator));
        RollTimeState time;
        time.numerator = c.numerator;
        time.denominator = c.denominator;
        time.startBar = c.startBar;
        EXPECT_DOUBLE_EQ (barOffsetBeats (time), c.offset);
        EXPECT_DOUBLE_EQ (beatUnitLength (time), c.unit);
    }
}

TEST (RollLayout, GridColumnReachesTheRollsBottom)
{
    const juce::Rectangle<float> grid (40.0f, 120.0f, 600.0f, 300.0f);
    EXPECT_EQ (gridToBottomArea (grid, 700), juce::Rectangle<float> (40.0f, 120.0f, 600.0f, 580.0f));
    // A grid whose top lies below the roll's bottom edge gives no height, at that edge.
    EXPECT_EQ (gridToBottomArea (grid.withY (800.0f), 700), juce::Rectangle<float> (40.0f, 700.0f, 600.0f, 0.0f));
    EXPECT_EQ (gridToBottomArea (grid, 0), juce::Rectangle<float> (40.0f, 0.0f, 600.0f, 0.0f));
}
