/*
 * Checks three curve reducers: the plain Douglas-Peucker pass, the musical simplifier for pitch
 * and the polish for expression. The tests feed them curves built from formulas or by hand, with
 * time running from 0 to 1 over the note, then compare point counts, corner positions and
 * evaluated values with the source. The note length in the options turns those times into beats,
 * so 0.1 of a 4-beat note is 0.4 beats. The polish rewrites the curve it is given, so its tests
 * pass a copy or save the original first.
 */
#include "TakeFixtures.h"

#include "voice/takes/DouglasPeucker.h"
#include "voice/takes/ExpressionCurvePolish.h"
#include "voice/takes/MusicalCurveSimplifier.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::douglasPeuckerKeep;

TEST (DouglasPeuckerKeep, KeepsEndsAndPointsBeyondTheTolerance)
{
    using Pairs = std::vector<std::pair<double, double>>;
    struct Case
    {
        const char* name;
        Pairs points;
        double tolerance;
        // One flag per input point, 1 for kept and 0 for dropped.
        std::vector<std::uint8_t> expected;
    };
    // The two spike rows differ only in tolerance. After the peak at (2, 5) splits the curve, (1,
    // 0) lies 5 / sqrt(29) = 0.93 from the chord (0, 0) to (2, 5), so 1.0 drops it and 0.5 keeps
    // it; its vertical gap of 2.5 would have kept it both times. In the tie row both inner points
    // lie 1 from the chord; once the first is kept, the second is only 0.45 from the new chord and
    // goes.
    const Case cases[] = {
        { "empty", {}, 0.1, {} },
        { "single", { { 0, 0 } }, 0.1, { 1 } },
        { "collinear", { { 0, 0 }, { 1, 1 }, { 2, 2 } }, 0.01, { 1, 0, 1 } },
        { "spike", { { 0, 0 }, { 1, 0 }, { 2, 5 }, { 3, 0 }, { 4, 0 } }, 1.0, { 1, 0, 1, 0, 1 } },
        { "perpendicular, not vertical", { { 0, 0 }, { 1, 0 }, { 2, 5 }, { 3, 0 }, { 4, 0 } }, 0.5, { 1, 1, 1, 1, 1 } },
        { "equal distances keep the first", { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } }, 0.9, { 1, 1, 0, 1 } },
        { "degenerate chord measures from the first end", { { 0, 0 }, { 0, 3 }, { 0, 0 } }, 1.0, { 1, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (douglasPeuckerKeep (c.points, c.tolerance), c.expected);
    }
}

TEST (DouglasPeuckerKeep, TwentyThousandPointCurveStaysWithinTolerance)
{
    // Distances are perpendicular: with slopes up to 1.6 the vertical error may reach tol x sqrt(1 + 1.6^2).
    const auto shape = [] (double t) { return 0.2 * std::pow (t, 8.0) + 0.001 * std::sin (t * 3000.0); };
    // The ripple of 0.001 is a tenth of the tolerance, so only the slow eighth-power rise should
    // cost points.
    const auto curve = sampled (20000, shape);
    const auto kept = voice::keepDouglasPeucker (curve, 0.01, [] (const PitchPoint& p) { return p.pitch; });
    EXPECT_LT (kept.size(), 100u);
    EXPECT_LE (largestDifference (kept, shape, 20000), 0.01 * std::sqrt (1.0 + 1.6 * 1.6));
}

namespace
{
voice::SimplifyOptions pitchOptions (double noteLength)
{
    voice::SimplifyOptions o; // the full-strength pitch options
    o.noteLength = noteLength;
    return o;
}
} // namespace

TEST (SimplifyCurveMusical, ThreePointsComeBackUnchanged)
{
    const std::vector<PitchPoint> three { pp (0, 0), pp (0.5, 3), pp (1, 0) };
    const auto out = voice::simplifyCurveMusical (three, pitchOptions (4));
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out[1].pitch, 3.0);
}

TEST (SimplifyCurveMusical, GlideBetweenHoldsStaysWithinItsTolerance)
{
    // Hold at 0, a smooth glide up two semitones, hold at 2, a small wobble on top.
    const auto shape = [] (double t) {
        // The raised cosine leaves 0 at t = 0.4, passes 1 at 0.5 and reaches 2 at 0.6 with no
        // slope at either end, so the glide joins both holds without a corner.
        const double glide = t < 0.4 ? 0.0 : t > 0.6 ? 2.0 : 2.0 * (0.5 - 0.5 * std::cos ((t - 0.4) / 0.2 * M_PI));
        return glide + 0.02 * std::sin (t * 200.0);
    };
    const auto dense = sampled (2000, shape);
    const auto out = voice::simplifyCurveMusical (dense, pitchOptions (4));

    EXPECT_LT (out.size(), 20u);
    EXPECT_LE (largestDifference (out, shape), 0.25);
    // Holds come out flat at their mean value.
    EXPECT_NEAR (model::evaluatePitchCurve (out, 0.2), 0.0, 0.03);
    EXPECT_NEAR (model::evaluatePitchCurve (out, 0.8), 2.0, 0.03);
}

TEST (SimplifyCurveMusical, ShortStallInsideAGlideIsNoHoldButALongOneIs)
{
    // On a 4-beat note: 0 until 0.25, a quick rise to 1, flat at 1 for `flatBeats`, a quick rise to 2.
    const auto build = [] (double flatBeats) {
        // Flat beats become a share of the 4-beat note: 0.3 beats end the stall at 0.375 and 0.4
        // beats at 0.4.
        const double a = 0.3, b = a + flatBeats / 4.0;
        // Captured by value, since the returned function outlives a and b.
        return [a, b] (double t) {
            if (t < 0.25)
                return 0.0;
            if (t < a)
                return (t - 0.25) / 0.05;
            if (t < b)
                return 1.0;
            return t < b + 0.05 ? 1.0 + (t - b) / 0.05 : 2.0;
        };
    };
    // A hold comes out as two neighbouring points at one value.
    const auto holdsNearOne = [] (const std::vector<PitchPoint>& points) {
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i].pitch == points[i - 1].pitch && std::abs (points[i].pitch - 1.0) < 0.1)
                return true;
        return false;
    };

    // With these options the shortest stall that counts as a hold lies above 0.3 and at or below
    // 0.4 beats.
    EXPECT_FALSE (holdsNearOne (voice::simplifyCurveMusical (sampled (400, build (0.3)), pitchOptions (4))));
    EXPECT_TRUE (holdsNearOne (voice::simplifyCurveMusical (sampled (400, build (0.4)), pitchOptions (4))));
}

TEST (SimplifyCurveMusical, ScoopIntoAnOpeningHoldDisappears)
{
    // 0.04 beats of scoop from -0.4 up to 0, then a long hold at 0 and a final rise.
    const auto shape = [] (double t) {
        const double beat = t * 4.0;
        if (beat < 0.04)
            return -0.4 + 10.0 * beat;
        return beat < 3.0 ? 0.0 : (beat - 3.0) * 2.0;
    };
    const auto out = voice::simplifyCurveMusical (sampled (800, shape), pitchOptions (4));
    ASSERT_GE (out.size(), 2u);
    // The hold must reach back to the note's start: a first point still at -0.4, or one moved
    // later, would fail here.
    EXPECT_EQ (out.front().time, 0.0);
    EXPECT_NEAR (out.front().pitch, 0.0, 0.02);
    EXPECT_EQ (out[1].pitch, out.front().pitch);
}

namespace
{
voice::ExpressionPolishOptions polishOptions (double noteLength)
{
    voice::ExpressionPolishOptions o; // expression strength 1
    o.noteLength = noteLength;
    return o;
}
} // namespace

TEST (PolishExpressionCurve, PlateausSnapToTheEdgesOnlyWhenLongEnough)
{
    struct Case
    {
        const char* name;
        double flatBeats;
        bool expectPlateau;
    };
    for (const auto& c : { Case { "0.2 beats at 0.97", 0.2, true }, Case { "0.1 beats stays", 0.1, false } })
    {
        SCOPED_TRACE (c.name);
        // Rise to 0.97, rest there for flatBeats (1-beat note), fall away.
        const double a = 0.3, b = 0.3 + c.flatBeats;
        std::vector<AutomationPoint> curve { ap (0, 0.2), ap (a, 0.97) };
        // The 1e-9 stops rounding in the running sum from adding a point at b, which is appended
        // below at exactly 0.97.
        for (double t = a + 0.02; t < b - 1e-9; t += 0.02)
            curve.push_back (ap (t, 0.97 + (std::fmod (t * 100.0, 2.0) < 1.0 ? 0.005 : -0.005)));
        curve.push_back (ap (b, 0.97));
        curve.push_back (ap (1, 0.2));

        auto polished = curve;
        voice::polishExpressionCurve (polished, polishOptions (1.0));
        const double atMiddle = model::evaluateExpressionCurve (polished, 0.5 * (a + b));
        if (c.expectPlateau)
            EXPECT_EQ (atMiddle, 1.0);
        else
            EXPECT_LT (atMiddle, 0.99);
    }
}

TEST (PolishExpressionCurve, SegmentLimitBoundsEveryJoinedSpan)
{
    const auto curve = sampledExpression (200, [] (double t) { return 0.5 + 0.4 * std::sin (t * 3.0); });
    auto polished = curve;
    auto options = polishOptions (4.0);
    // Half a beat is 0.125 of this 4-beat note; the check below turns time differences back into
    // beats and leaves 1e-9 for rounding.
    options.maxSegmentBeats = 0.5;
    ASSERT_TRUE (voice::polishExpressionCurve (polished, options));
    for (size_t i = 1; i < polished.size(); ++i)
        EXPECT_LE ((polished[i].time - polished[i - 1].time) * 4.0, 0.5 + 1e-9);
}

TEST (PolishExpressionCurve, TwoFittedSegmentsShareTheirCornerPoint)
{
    // A gentle curved rise (small steps), then a steep curved rise (steps above the flat tolerance):
    // the point where the steps change is the only inner corner.
    std::vector<AutomationPoint> curve;
    for (int i = 0; i <= 20; ++i)
        curve.push_back (ap (0.025 * i, 0.1 + 0.3 * std::pow (i / 20.0, 2.0)));
    double value = 0.4;
    // Steps are value changes between neighbouring points, not slopes: the first part climbs at
    // most about 0.03 per point, this one 0.105 to 0.145, on points four times as far apart. The
    // running sum starts from 0.4, where the first part ends.
    for (int i = 1; i <= 5; ++i)
        curve.push_back (ap (0.5 + 0.1 * i, value += 0.095 + 0.01 * i));
    const auto original = curve;

    ASSERT_TRUE (voice::polishExpressionCurve (curve, polishOptions (0.5)));
    ASSERT_EQ (curve.size(), 3u);
    EXPECT_EQ (curve[1].time, 0.5);
    EXPECT_LT (curve[1].handleInX, 0.0);  // the first segment's in-handle stays on the joint
    EXPECT_GT (curve[1].handleOutX, 0.0); // and it takes the second segment's out-handle
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR (model::evaluateExpressionCurve (curve, i / 100.0),
                     model::evaluateExpressionCurve (original, i / 100.0), 0.11);
}

TEST (PolishExpressionCurve, AllCornersLeaveTheCurveAlone)
{
    std::vector<AutomationPoint> zigzag;
    // Each step jumps by 0.8, so there is no smooth stretch to fit between corners.
    for (int i = 0; i < 9; ++i)
        zigzag.push_back (ap (i / 8.0, i % 2 == 0 ? 0.1 : 0.9));
    auto polished = zigzag;
    EXPECT_FALSE (voice::polishExpressionCurve (polished, polishOptions (4.0)));
    ASSERT_EQ (polished.size(), zigzag.size());
}
