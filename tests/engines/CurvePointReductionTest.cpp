/*
 * Thins automation and pitch curves to a target point count and checks which points survive. Each
 * test builds a curve from a small table or a sampled sine, reduces it, and compares the result's
 * times, values and handles with the input. Three rules recur: the first and last points stay, a
 * curve that already fits comes back untouched, and a thinned curve loses its handles. Automation
 * values meet a fixed tolerance limit, while pitch is measured relative to the curve's own range.
 */
#include "engines/CurvePointReduction.h"

#include "EngineFixtures.h"
#include "model/NoteData.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::engines::reduceCurvePoints;
using model::AutomationPoint;

namespace
{
// The braces fill the members by position, so reordering them in AutomationPoint would silently
// change these points. Handles start at zero, and a test that cares about them sets them itself.
AutomationPoint ap (double t, double v) { return { t, v, 0, 0, 0, 0, false }; }
std::vector<double> times (const std::vector<AutomationPoint>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back (p.time);
    return out;
}
} // namespace

TEST (ReduceCurvePoints, SmallTargetsAndDegenerateCurvesKeepTheEnds)
{
    // In the tie case the line between the ends is flat at 0 and both inner points lie 0.5 above
    // it. Target 3 leaves room for one, and index 1 (time 0.25) wins. The all-equal case keeps two
    // points at time 0.5, because ends are kept as points and not merged by time.
    struct Case
    {
        const char* name;
        std::vector<AutomationPoint> points;
        int target;
        std::vector<double> expectedTimes;
    };
    const Case cases[] = {
        { "target 0 acts as 2", { ap (0, 0), ap (0.5, 1), ap (1, 0) }, 0, { 0, 1 } },
        { "target 1 acts as 2", { ap (0, 0), ap (0.5, 1), ap (1, 0) }, 1, { 0, 1 } },
        { "collinear", { ap (0, 0), ap (0.5, 0.5), ap (1, 1) }, 2, { 0, 1 } },
        { "all equal", { ap (0.5, 0.3), ap (0.5, 0.3), ap (0.5, 0.3), ap (0.5, 0.3) }, 2, { 0.5, 0.5 } },
        { "equal distances keep the lower index", { ap (0, 0), ap (0.25, 0.5), ap (0.75, 0.5), ap (1, 0) }, 3, { 0, 0.25, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (times (reduceCurvePoints (c.points, c.target)), c.expectedTimes);
    }
}

TEST (ReduceCurvePoints, CurvesThatFitComeBackWithTheirHandles)
{
    std::vector<AutomationPoint> curve { ap (0, 0), ap (0.5, 1), ap (1, 0) };
    curve[1].handleInX = -0.1;
    curve[1].broken = true;
    const auto out = reduceCurvePoints (curve, 3);
    EXPECT_EQ (out[1].handleInX, -0.1);
    EXPECT_TRUE (out[1].broken);
}

TEST (ReduceCurvePoints, LongNoisyCurveReachesItsTargetWithStraightSegments)
{
    std::vector<AutomationPoint> curve;
    for (int i = 0; i < 20000; ++i)
    {
        // Dividing by 19999, not 20000, puts the last of the 20000 points exactly at time 1.
        const double t = i / 19999.0;
        curve.push_back (ap (t, 0.5 + 0.4 * std::sin (t * 20.0) + 0.01 * std::sin (t * 7000.0)));
        curve.back().handleOutX = 0.001;
    }
    const auto out = reduceCurvePoints (curve, 64);
    EXPECT_LE (out.size(), 64u);
    // The lower bound catches a reduction that overshoots, such as one that collapses the curve to
    // its two ends.
    EXPECT_GE (out.size(), 32u);
    for (const auto& p : out)
        EXPECT_EQ (p.handleOutX, 0.0);

    // Jumps larger than one unit cannot be thinned below tolerance 1: more points than asked may stay.
    std::vector<AutomationPoint> jumps;
    // The straight line from (0, 0) to (9, 5) is at about 0.56 at time 1, where the point is 5.
    // That miss of about 4.4 exceeds the largest tolerance of 1, so target 2 can't be met.
    for (int i = 0; i < 10; ++i)
        jumps.push_back (ap ((double) i, i % 2 == 0 ? 0.0 : 5.0));
    EXPECT_GT (reduceCurvePoints (jumps, 2).size(), 2u);
}

using glimmerkey::fixtures::pp;

// A pitch curve bends by semitones, often by more than the tolerance's top: it is measured against
// its own span, so a wide bend still thins to the count asked for, and what stays are the curve's
// own points without their handles.
TEST (ReducePitchPoints, AWideBendThinsToItsTargetKeepingItsOwnPoints)
{
    struct Case
    {
        const char* name;
        double depth; ///< semitones at the top of the bend
        int target;
    };
    const Case cases[] = { { "a fifth up and back", 7.0, 2 }, { "two octaves down and back", -24.0, 3 }, { "a tenth of a semitone", 0.1, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::PitchPoint> curve;
        for (int i = 0; i < 12; ++i)
        {
            const double t = i / 11.0;
            // The 0.02 added to odd points roughens the bend. For the 0.1 semitone case that is a
            // fifth of the depth, so the reduction has to work on small bends too.
            curve.push_back (pp (t, c.depth * std::sin (juce::MathConstants<double>::pi * t) + 0.02 * (i % 2)));
            curve.back().handleOutX = 0.01;
            curve.back().handleInY = 0.3;
            curve.back().broken = true;
        }
        curve.back().original = true;
        const auto out = engines::reducePitchPoints (curve, c.target);
        ASSERT_GE (out.size(), 2u);
        EXPECT_LE ((int) out.size(), c.target);
        EXPECT_EQ (out.front().time, 0.0);
        EXPECT_EQ (out.back().time, 1.0);
        EXPECT_TRUE (out.back().original) << "the end that holds the curve to the note end stays one";
        // The cursor only moves forward, so a point returned out of order or with an altered time
        // runs it to the end and fails the assertion. Comparing times exactly works because kept
        // points are copied.
        size_t from = 0;
        for (const auto& p : out)
        {
            while (from < curve.size() && curve[from].time != p.time)
                ++from;
            ASSERT_LT (from, curve.size()) << "a kept point is one of the curve's own, in order";
            EXPECT_EQ (p.pitch, curve[from].pitch) << "kept exactly, not through the span's scale";
            EXPECT_EQ (p.handleOutX, 0.0);
            EXPECT_EQ (p.handleInY, 0.0);
            EXPECT_FALSE (p.broken);
        }
    }
}

TEST (ReducePitchPoints, FittingAndFlatCurves)
{
    std::vector<model::PitchPoint> curve { pp (0, 0), pp (0.5, 2), pp (1, 0) };
    curve[1].handleInX = -0.1;
    EXPECT_EQ (engines::reducePitchPoints (curve, 3), curve) << "a curve that fits keeps its handles";

    // All pitches are equal, so the range to measure against is zero and must not be divided by.
    // Target 3 would allow a third point, yet two come back.
    const std::vector<model::PitchPoint> flat { pp (0, 0.3), pp (0.3, 0.3), pp (0.6, 0.3), pp (1, 0.3) };
    const auto out = engines::reducePitchPoints (flat, 3);
    ASSERT_EQ (out.size(), 2u) << "no span: only the ends matter";
    EXPECT_EQ (out.back().time, 1.0);
}
