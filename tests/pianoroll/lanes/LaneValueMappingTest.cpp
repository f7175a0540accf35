// The one value mapping the lane painters and the pointer handlers share.
#include "pianoroll/lanes/LaneValueMapping.h"

#include <gtest/gtest.h>

#include <limits>

using namespace glimmerkey::pianoroll;

// Checks the conversions between lane pixels and values, using plain rectangles without a roll.
// Expression values and velocities are sent to a y and back, with clamping at the limits, and odd
// input such as a flat lane, NaN or infinity must still give a defined result.
TEST (LaneValueMapping, ValuesMapToTheLaneSpanAndBack)
{
    const juce::Rectangle<float> lane (0.0f, 100.0f, 300.0f, 110.0f);
    // In a lane 110 high, values 1 to 0 take the top 100 pixels and the last 10 reach down to
    // -0.1. So 0.5 lands at 100 + 0.5 * 100 = 150, and 2.0 is held to the top.
    const struct { double value; float y; } cases[] = { { 0.0, 200.0f }, { 1.0, 100.0f }, { -0.1, 210.0f }, { 2.0, 100.0f }, { 0.5, 150.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_NEAR (expressionValueToY (c.value, lane), c.y, 1e-3);
    }
    EXPECT_NEAR (expressionValueAtY (100.0f, lane), 1.0, 1e-9);
    EXPECT_NEAR (expressionValueAtY (200.0f, lane), 0.0, 1e-6);
    EXPECT_EQ (expressionValueAtY (210.0f, lane), 0.0);
    EXPECT_EQ (expressionValueAtY (50.0f, lane), 1.0);
    for (double v = 0.0; v <= 1.0; v += 0.05)
        EXPECT_NEAR (expressionValueAtY (expressionValueToY (v, lane), lane), v, 1e-5);
    EXPECT_NEAR (expressionValueHeight (1.1, lane), 110.0f, 1e-4);
    EXPECT_NEAR (expressionValueDeltaForPixels (110.0f, lane), 1.1, 1e-9);
}

TEST (LaneValueMapping, DegenerateInputGivesSafeValues)
{
    const juce::Rectangle<float> flat (0.0f, 100.0f, 300.0f, 0.0f);
    // A lane of zero height has no scale to divide by, so both conversions give 0.
    EXPECT_EQ (expressionValueDeltaForPixels (10.0f, flat), 0.0);
    EXPECT_EQ (expressionValueAtY (100.0f, flat), 0.0);
    const juce::Rectangle<float> lane (0.0f, 0.0f, 100.0f, 126.0f);
    EXPECT_EQ (velocityAtY (std::numeric_limits<float>::quiet_NaN(), lane), 1);
    EXPECT_NEAR (expressionValueToY (std::numeric_limits<double>::infinity(), lane), expressionValueToY (0.0, lane), 1e-4);
}

TEST (LaneValueMapping, VelocityRoundTripsOverTheWholeRange)
{
    const juce::Rectangle<float> lane (0.0f, 50.0f, 400.0f, 150.0f);
    for (int v = 1; v <= 127; ++v)
        EXPECT_EQ (velocityAtY (velocityToY (v, lane), lane), v) << v;
    EXPECT_EQ (velocityAtY (-1000.0f, lane), 127);
    EXPECT_EQ (velocityAtY (1000.0f, lane), 1);
    // Lower lanes get coarser steps, as a pixel there covers more of the value range.
    EXPECT_EQ (laneValueSnapStep (150.0f), 0.25);
    EXPECT_EQ (laneValueSnapStep (200.0f), 0.1);
    EXPECT_EQ (laneValueSnapStep (300.0f), 0.05);
}
