/*
 * Checks the numbers behind the modulation curve presets by calling the engine functions directly,
 * with no dialog and no state shared between tests. Tables pair a value range with its grid
 * divisions, and a route's target with the output range it resets to. Preset points are checked in
 * unit coordinates, where time and value run from 0 to 1. The two meet in the steps preset, whose
 * point count follows from the divisions of the same range.
 */
#include "engines/ModCurvePresets.h"
#include "processor/triggers/TriggerModRoute.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using engines::ModCurvePreset;

TEST (ModCurvePresets, ValueGridFollowsThePitchRange)
{
    struct Case
    {
        bool pitch;
        double lo, hi;
        int divisions;
    };
    // A pitch range gets one division per unit of span, held between 2 and 48: -12..24 gives 36,
    // -40..40 is cut from 80 to 48, and the empty 3..3 still gives 2. An infinite span ends at 48
    // too. The ranges not marked as pitch give 8 whatever their span.
    const Case cases[] = { { true, -12, 12, 24 }, { true, -12, 24, 36 }, { true, -0.5, 0.5, 2 }, { true, -40, 40, 48 },
                           { true, 0, 48.5, 48 },  { true, 3, 3, 2 },     { false, -12, 12, 8 }, { false, 0, 127, 8 },
                           { true, 0, INFINITY, 48 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.lo) + ".." + std::to_string (c.hi));
        EXPECT_EQ (engines::modCurveValueDivisions (c.pitch, c.lo, c.hi), c.divisions);
    }
}

TEST (ModCurvePresets, StepsMakeOneFlatStepPerDivision)
{
    const auto steps = engines::modCurvePresetPoints (engines::ModCurvePreset::steps, true, -12, 12);
    // Two points per division plus a last one: 2 * 24 + 1 = 49. The same sum gives 17 for 8
    // divisions and 5 for 2.
    ASSERT_EQ (steps.size(), 49u);
    // A step holds its value until 0.001 before the boundary and jumps at the boundary itself, so
    // the times keep rising.
    EXPECT_DOUBLE_EQ (steps[1].time, 1.0 / 24 - 0.001);
    EXPECT_DOUBLE_EQ (steps[1].value, 0.0);
    EXPECT_DOUBLE_EQ (steps[2].time, 1.0 / 24);
    EXPECT_DOUBLE_EQ (steps[2].value, 1.0 / 24);
    EXPECT_DOUBLE_EQ (steps.back().time, 1.0);
    EXPECT_DOUBLE_EQ (steps.back().value, 1.0);
    EXPECT_EQ (engines::modCurvePresetPoints (engines::ModCurvePreset::steps, false, 0, 127).size(), 17u);
    EXPECT_EQ (engines::modCurvePresetPoints (engines::ModCurvePreset::steps, true, -0.5, 0.5).size(), 5u);
}

TEST (ModCurvePresets, ShapesAndTheirHandles)
{
    const auto invert = engines::modCurvePresetPoints (engines::ModCurvePreset::invert, false, 0, 127);
    ASSERT_EQ (invert.size(), 2u);
    EXPECT_EQ (invert[0].value, 1.0);
    EXPECT_EQ (invert[1].value, 0.0);
    const auto s = engines::modCurvePresetPoints (engines::ModCurvePreset::sCurve, false, 0, 1);
    ASSERT_EQ (s.size(), 2u);
    // The handles are offsets from their points, equal and opposite, which gives a symmetrical
    // curve.
    EXPECT_EQ (s[0].handleOutX, 0.25);
    EXPECT_EQ (s[1].handleInX, -0.25);
    EXPECT_FALSE (s[0].broken);
}

TEST (ModCurvePresets, OutputRangeSuitsTheTarget)
{
    struct Case
    {
        int target;
        double lo, hi;
    };
    // Targets 0 and 9 lie outside 1 to 5 and get the plain 0..1 range.
    const Case cases[] = { { 1, -12, 12 }, { 2, 0, 127 }, { 3, 0, 127 }, { 4, 0, 127 }, { 5, 0, 127 }, { 0, 0, 1 }, { 9, 0, 1 } };
    for (const auto& c : cases)
    {
        processor::TriggerModRoute route;
        route.target = c.target;
        route.resetOutputRange();
        EXPECT_EQ (route.outMin, c.lo) << c.target;
        EXPECT_EQ (route.outMax, c.hi) << c.target;
    }
}
