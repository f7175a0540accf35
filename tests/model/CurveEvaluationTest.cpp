/*
 * Checks how pitch and expression curves are read at a position, first as bare point lists and
 * then through a note, which turns beats into positions from 0 to 1 and lets LFOs override its
 * curve. Further tests cover what is built on those readings: linearity checks, cut-out pieces,
 * LFO speed integrals, chop gaps and anchor repair. Two helpers that go along a curve step by step
 * are held to the exact results of the plain search, which serves as the reference. The points
 * come mostly from the small builders pp and ap, whose handles stay at their defaults unless a
 * test sets them.
 */
#include "model/CurveEvaluation.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey::model;

TEST (CurveEvaluation, PitchCurveCases)
{
    struct Case
    {
        const char* name;
        std::vector<PitchPoint> points;
        double x;
        double expected;
    };
    // The lead-in runs from 0 at time 0 to the first point, so halfway to a point of 2 it reads 1.
    // Trailing points marked original do not count: at 0.9 the curve still holds the 3 of the
    // point at 0.5. The short segment is 0.00005 wide, so it gives its left value instead of a
    // blend.
    const Case cases[] = {
        { "empty", {}, 0.3, 0.0 },
        { "lead-in rises from 0", { pp (0.5, 2.0) }, 0.25, 1.0 },
        { "after the only point", { pp (0.5, 2.0) }, 0.9, 2.0 },
        { "straight segment", { pp (0, 0), pp (1, 4) }, 0.25, 1.0 },
        { "trailing originals ignored", { pp (0, 0), pp (0.5, 3), pp (0.8, 7, true), pp (1, 9, true) }, 0.9, 3.0 },
        { "segment shorter than 1e-4 gives its left value", { pp (0, 0), pp (0.5, 1), pp (0.50005, 5), pp (1, 5) }, 0.50002, 1.0 },
        { "first point at time 0", { pp (0, 2), pp (1, 2) }, 0.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (evaluatePitchCurve (c.points, c.x), c.expected, 1e-9);
    }
}

TEST (CurveEvaluation, BezierSegmentStaysMonotonicWithHandlesOutsideTheSegment)
{
    auto a = pp (0.0, 0.0);
    auto b = pp (1.0, 12.0);
    a.handleOutX = 5.0; // far beyond the segment: clamped
    a.handleOutY = 0.0;
    b.handleInX = -5.0;
    b.handleInY = 0.0;
    const std::vector<PitchPoint> curve { a, b };
    // Starts below the curve's lowest value, so the first sample passes the rising check.
    double previous = -1.0;
    for (int i = 0; i <= 100; ++i)
    {
        const double v = evaluatePitchCurve (curve, i / 100.0);
        EXPECT_TRUE (std::isfinite (v));
        EXPECT_GE (v, previous - 1e-6);
        previous = v;
    }
    EXPECT_NEAR (evaluatePitchCurve (curve, 0.5), 6.0, 1e-3); // symmetric handles: middle at the middle
}

TEST (CurveEvaluation, ExpressionCurveIsClampedButEnvelopeIsNot)
{
    // Both ends lie outside 0 to 1, so a reading shows whether it was clamped.
    const std::vector<AutomationPoint> curve { ap (0, -1.0), ap (1, 3.0) };
    EXPECT_DOUBLE_EQ (evaluateExpressionCurve (curve, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (evaluateExpressionCurve (curve, 1.0), 1.0);
    // The two readers differ on an empty curve as well: an expression rests at its middle, 0.5, an
    // envelope at 0.
    EXPECT_DOUBLE_EQ (evaluateExpressionCurve ({}, 0.4), 0.5);
    EXPECT_DOUBLE_EQ (evaluateLfoEnvelope (curve, 1.0), 3.0);
    EXPECT_DOUBLE_EQ (evaluateLfoEnvelope (curve, 0.5), 1.0);
    EXPECT_DOUBLE_EQ (evaluateLfoEnvelope (std::vector<AutomationPoint> {}, 0.5), 0.0);
}

TEST (CurveEvaluation, NotePositionsAndDefaults)
{
    NoteData n;
    n.startBeat = 4.0;
    n.lengthBeats = 2.0;
    n.pitchPoints = { pp (0, 0), pp (1, 4) };
    EXPECT_DOUBLE_EQ (n.pitchAt (3.0), 0.0); // before the start: curve at 0
    EXPECT_DOUBLE_EQ (n.pitchAt (5.0), 2.0);
    EXPECT_DOUBLE_EQ (n.pitchAt (9.0), 4.0); // after the end: curve at 1

    // The origin replaces the note's start as the curve's zero, while the length stays the span:
    // beat 4 is (4 - 3) / 2 = 0.5 along, which reads 2.
    n.curveOriginBeat = 3.0;
    EXPECT_DOUBLE_EQ (n.pitchAt (4.0), 2.0);

    // With neither points nor LFOs each expression has its own resting value, 1 for pressure and
    // 0.5 for slide.
    EXPECT_DOUBLE_EQ (n.pressureAt (5.0), 1.0);
    EXPECT_DOUBLE_EQ (n.slideAt (5.0), 0.5);
    ExpressionLfo elsewhere;
    elsewhere.type = 1;
    elsewhere.startTime = 0.9;
    elsewhere.endTime = 1.0;
    n.expressionLfos.push_back (elsewhere);
    EXPECT_DOUBLE_EQ (n.pressureAt (5.0), 0.5); // any LFO makes an empty curve read 0.5
}

TEST (CurveEvaluation, ZeroLengthNotesNeverYieldNaN)
{
    NoteData n;
    n.startBeat = 2.0;
    n.lengthBeats = 0.0;
    n.pitchPoints = { pp (0, 1), pp (1, 3) };
    n.pressurePoints = { ap (0, 0.2), ap (1, 0.8) };
    n.panPoints = { ap (0, 0.1), ap (1, 0.9) };
    // With no length there is no position to divide out. Pitch then reads 0, not the first point's
    // 1, while pressure reads its curve's start.
    EXPECT_DOUBLE_EQ (n.pitchAt (2.0), 0.0);
    EXPECT_DOUBLE_EQ (n.pressureAt (2.0), 0.2);
    EXPECT_FALSE (std::isnan (n.panAt (2.0)));
    n.lengthBeats = std::nan ("");
    EXPECT_FALSE (std::isnan (n.slideAt (2.0)));
}

TEST (CurveEvaluation, PitchLfoOverridesInsideItsRange)
{
    NoteData n;
    n.pitchPoints = { pp (0, 0), pp (1, 0) };
    PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.generatedPoints = { pp (0.25, 1), pp (0.75, 1) };
    n.pitchLfos.push_back (lfo);
    // Inside the LFO's range its generated points replace the base curve; they are not added to
    // it. At 0.9 the flat base shows again.
    EXPECT_DOUBLE_EQ (n.pitchAtNormalized (0.5), 1.0);
    EXPECT_DOUBLE_EQ (n.pitchAtNormalized (0.9), 0.0);
    // The base curve is flat, but this stretch reaches into the LFO's range at 0.25, which is
    // enough to refuse it. The next one starts after the range ends.
    EXPECT_FALSE (isPitchCurveLinear (n.pitchPoints, n.pitchLfos, 0.0, 0.3, 0.005));
    EXPECT_TRUE (isPitchCurveLinear (n.pitchPoints, n.pitchLfos, 0.8, 1.0, 0.005));
}

TEST (CurveEvaluation, LinearityTest)
{
    std::vector<PitchPoint> bent { pp (0, 0), pp (0.5, 1.0), pp (1, 2) };
    EXPECT_TRUE (isPitchCurveLinear (bent, {}, 0.0, 1.0, 0.005));
    // The straight line from 0 to 2 passes 1.0 at the middle, so 1.1 is off by 0.1, far beyond the
    // tolerance of 0.005.
    bent[1].pitch = 1.1;
    EXPECT_FALSE (isPitchCurveLinear (bent, {}, 0.0, 1.0, 0.005));
    EXPECT_TRUE (isPitchCurveLinear ({}, {}, 0.0, 1.0, 0.005));
    bent[1].pitch = 1.0;
    bent[1].handleOutX = 0.1;
    // The points are collinear again, but a handle moved in time alone still makes the curve count
    // as bent.
    EXPECT_FALSE (isPitchCurveLinear (bent, {}, 0.0, 1.0, 0.005));
}

TEST (CurveEvaluation, StretchAfterStretchTheLinearityCheckAnswersAsTheSearchDoes)
{
    // A chop asks about its parts in the order they play; rhythms may overlap or fall back. Each
    // answer, and both values, must be the shape's own check's, bit for bit.
    PitchLfo wobble;
    wobble.startTime = 0.4;
    wobble.endTime = 0.55;
    wobble.generatedPoints = { pp (0.4, 1.0), pp (0.55, 1.0) };
    std::vector<PitchPoint> bentOut { pp (0, 0), pp (0.3, 1), pp (0.6, 1), pp (1, -2) };
    bentOut[1].handleOutY = 0.5;
    std::vector<PitchPoint> bentIn = bentOut;
    bentIn[1].handleOutY = 0.0;
    bentIn[2].handleInY = -0.3;
    std::vector<PitchPoint> sideHandle { pp (0, 0), pp (0.5, 1), pp (1, 2) };
    sideHandle[1].handleInX = -0.1;
    struct Curve
    {
        const char* name;
        std::vector<PitchPoint> points;
        std::vector<PitchLfo> lfos;
    };
    std::vector<PitchPoint> wavy;
    // The first six points climb evenly by 0.25 and the rest follow a sine, so stretches of this
    // curve give both answers.
    for (int p = 0; p < 16; ++p)
        wavy.push_back (pp (p / 15.0, p < 6 ? 0.25 * p : std::sin (p * 0.4)));
    const Curve curves[] = {
        { "straight pieces, partly collinear", wavy, {} },
        { "a bent out-handle", bentOut, {} },
        { "a bent in-handle", bentIn, {} },
        { "a sideways handle", sideHandle, {} },
        { "points on the stretch ends and a recorded end point", { pp (0, 0), pp (0.25, 1), pp (0.5, 2), pp (0.5, 2), pp (1, 4), pp (1, 5, true) }, {} },
        { "times that fall", { pp (0, 0), pp (0.6, 2), pp (0.3, 1), pp (1, 3) }, {} },
        { "a rendered LFO", wavy, { wobble } },
        { "one point", { pp (0.4, 3) }, {} },
        { "no points", {}, {} },
    };
    std::vector<std::pair<double, double>> stretches;
    // Each slice starts 1/40 after the last and sounds for 0.6 of that, so the first runs from 0
    // to 0.015.
    for (int k = 0; k < 40; ++k) // even slices with a gap
        stretches.push_back ({ k / 40.0, k / 40.0 + 0.6 / 40.0 });
    for (const auto& more : std::vector<std::pair<double, double>> {
             { 0.25, 0.5 }, { 0.2, 0.6 }, { 0.5, 0.5 }, { 0.0, 1.0 }, { 0.3, 0.3000000001 }, { 0.9, 0.1 }, { -0.2, 0.1 },
             { 0.95, 1.3 }, { 0.5, 1.0 }, { 0.25, 0.25 }, { 0.0, 0.25 } })
        stretches.push_back (more); // overlapping, falling back, empty, reversed, outside the note
    for (const auto& c : curves)
    {
        SCOPED_TRACE (c.name);
        const PitchCurveShape shape (c.points);
        // One object answers for all stretches of a curve, so whatever it keeps from one question
        // must not change the answer to the next.
        LinearStretches walked (c.points, shape);
        int linear = 0;
        for (const auto& [a, b] : stretches)
        {
            SCOPED_TRACE (std::to_string (a) + " .. " + std::to_string (b));
            // The two pairs start out different, so a value that one of the functions fails to set
            // shows up as a mismatch.
            double va = -1.0, vb = -1.0, wa = -2.0, wb = -2.0;
            const bool searched = isPitchCurveLinear (c.points, shape, c.lfos, a, b, 0.005, va, vb);
            EXPECT_EQ (walked.isLinear (c.lfos, a, b, 0.005, wa, wb), searched);
            // Comparing bytes tells -0 from 0, which == would not, and accepts a NaN with the same
            // bits.
            EXPECT_EQ (std::memcmp (&va, &wa, sizeof va), 0) << va << " " << wa;
            EXPECT_EQ (std::memcmp (&vb, &wb, sizeof vb), 0) << vb << " " << wb;
            linear += searched ? 1 : 0;
        }
        // Keeps the comparison from passing on refusals alone: each curve must have at least one
        // stretch found linear.
        EXPECT_GT (linear, 0);
    }
}

TEST (CurveEvaluation, ExtractSubCurve)
{
    const std::vector<AutomationPoint> ramp { ap (0, 0), ap (1, 1) };
    // The ends of a cut are read off the curve, so it gets points at both ends even where the
    // source has none.
    const auto cut = extractSubCurve (ramp, 0.5, 0.75);
    ASSERT_EQ (cut.size(), 2u);
    EXPECT_DOUBLE_EQ (cut[0].value, 0.5);
    EXPECT_DOUBLE_EQ (cut[1].value, 0.75);
    // A cut only 0.00005 wide gives no points at all.
    EXPECT_TRUE (extractSubCurve (ramp, 0.5, 0.50005).empty());

    const std::vector<AutomationPoint> withInner { ap (0, 0), ap (0.5005, 0.3), ap (0.6, 0.9), ap (1, 1) };
    const auto inner = extractSubCurve (withInner, 0.5, 1.0);
    ASSERT_EQ (inner.size(), 3u); // the point within 0.001 of the start is dropped
    // Times are rescaled to the cut: (0.6 - 0.5) / 0.5 = 0.2. Values are carried over as they are.
    EXPECT_NEAR (inner[1].time, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ (inner[1].value, 0.9);

    // A cut into storage that holds other points (a refilled part's) writes over every field.
    AutomationPoint bent = ap (0.3, 0.7);
    bent.handleInX = -0.1, bent.handleInY = 0.2, bent.handleOutX = 0.1, bent.handleOutY = -0.2, bent.broken = true;
    // The sizes make the storage grow, fit and shrink: the cuts need 2 and 3 points, and 6 leaves
    // some over.
    for (const size_t held : { 1, 2, 3, 6 })
    {
        SCOPED_TRACE (held);
        std::vector<AutomationPoint> reused (held, bent);
        extractSubCurve (withInner, 0.5, 1.0, reused);
        EXPECT_TRUE (reused == inner);
        reused.assign (held, bent);
        // With room to spare the cut can be written over the old points in place, where a handle
        // or flag left from them would show.
        reused.reserve (16);
        extractSubCurve (ramp, 0.5, 0.75, reused);
        EXPECT_TRUE (reused == cut);
        // A cut that is too narrow must also clear what the storage held.
        extractSubCurve (ramp, 0.5, 0.50005, reused);
        EXPECT_TRUE (reused.empty());
    }
}

TEST (CurveEvaluation, ExpressionBaseLineOwnsItsCopy)
{
    std::vector<AutomationPoint> curve { ap (0, 1.0), ap (1, 1.0) };
    const auto line = expressionBaseLine (curve);
    // The line is built before this change and still gives 6 for the old value 1.0, so it may not
    // refer to the caller's points.
    curve[0].value = 0.0;
    EXPECT_DOUBLE_EQ (line (0.0), 6.0);
    EXPECT_DOUBLE_EQ (expressionBaseLine ({}) (0.3), 0.0);
}

TEST (CurveEvaluation, LfoSpeedIntegral)
{
    const std::vector<PitchPoint> flat { pp (0, 1), pp (1, 1) };
    // A constant speed gets by with 256 samples, while one that changes along the LFO asks for
    // 2048.
    EXPECT_EQ (lfoDensitySampleCount (flat), 256);
    EXPECT_EQ (lfoDensitySampleCount ({ pp (0, 1), pp (1, 1.5) }), 2048);
    const auto aligned = lfoSpeedIntegral (3.0, 1, flat);
    EXPECT_NEAR (aligned.effectiveCycles, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ (aligned.phaseOffset, 0.0);

    const std::vector<PitchPoint> faster { pp (0, 1.25), pp (1, 1.25) };
    const auto fast = lfoSpeedIntegral (3.0, 1, faster);
    // A speed of 1.25 throughout turns 3 cycles into 3.75. The phase offset of 0.25 is what is
    // lacking to a whole 4.
    EXPECT_NEAR (fast.meanSpeed, 1.25, 1e-9);
    EXPECT_NEAR (fast.effectiveCycles, 3.75, 1e-9);
    EXPECT_NEAR (fast.phaseOffset, 0.25, 1e-9);

    // Mode 2 keeps the asked-for 3 cycles by lowering the base instead: 3 / 1.25 = 2.4, and 2.4 *
    // 1.25 is 3 again.
    const auto fitted = lfoSpeedIntegral (3.0, 2, faster);
    EXPECT_NEAR (fitted.baseCycles, 2.4, 1e-9);
    EXPECT_NEAR (fitted.effectiveCycles, 3.0, 1e-9);
}

TEST (NoteData, GapAt)
{
    NoteData::ChopSettings chop;
    chop.gap = 0.2;
    chop.gapEnv = { ap (0, 0.5) };
    EXPECT_DOUBLE_EQ (chop.gapAt (0.3), 0.2); // one point is ignored
    chop.gapEnv = { ap (0, 0.0), ap (1, 4.0) };
    EXPECT_DOUBLE_EQ (chop.gapAt (1.0), 0.2); // factor clamped to 1
    // The envelope runs from 0 to 4, so at 0.125 its factor is 0.5 and the gap is halved to 0.1.
    EXPECT_DOUBLE_EQ (chop.gapAt (0.125), 0.2 * 0.5);
}

TEST (NoteData, RepairLfoAnchors)
{
    NoteData n;
    n.pitchPoints = { pp (0, 0), pp (0.2, 0), pp (0.4, 0), pp (0.6, 0), pp (1, 0) };

    PitchLfo reversed; // start matches point 3, end matches point 2
    reversed.startTime = 0.6;
    reversed.endTime = 0.4;
    reversed.startAnchor = 0;
    reversed.endAnchor = 0;

    PitchLfo missingStart;
    missingStart.startTime = 0.2;
    missingStart.endTime = 1.0;
    missingStart.startAnchor = -1;
    missingStart.endAnchor = 4;

    // The start is 0.0005 away from point 2 at 0.4, close enough for the anchor to be kept.
    PitchLfo nearEnough;
    nearEnough.startTime = 0.4005;
    nearEnough.endTime = 0.6;
    nearEnough.startAnchor = 2;
    nearEnough.endAnchor = 3;

    n.pitchLfos = { reversed, missingStart, nearEnough };
    n.repairLfoAnchors();
    // Both times match a point, but the start's comes after the end's. Such an LFO loses both
    // anchors; they are not swapped.
    EXPECT_EQ (n.pitchLfos[0].startAnchor, -1);
    EXPECT_EQ (n.pitchLfos[0].endAnchor, -1);
    // The lost start anchor is found again from its time: 0.2 is point 1.
    EXPECT_EQ (n.pitchLfos[1].startAnchor, 1);
    EXPECT_EQ (n.pitchLfos[1].endAnchor, 4);
    EXPECT_EQ (n.pitchLfos[2].startAnchor, 2);
    EXPECT_EQ (n.pitchLfos[2].endAnchor, 3);
}

TEST (NoteData, CopyKeepsIdAndMoveEmptiesLists)
{
    NoteData n;
    n.id = 42;
    n.pitchPoints = { pp (0, 1) };
    n.chop.sliceTimes = { 0, 1 };
    const NoteData copy = n;
    EXPECT_EQ (copy.id, 42);
    EXPECT_EQ (copy.chop.sliceTimes.size(), 2u);

    NoteData target;
    target = std::move (n);
    EXPECT_EQ (target.pitchPoints.size(), 1u);
    EXPECT_TRUE (n.pitchPoints.empty()); // NOLINT: moved-from state is part of the contract
    EXPECT_TRUE (n.chop.sliceTimes.empty());
}

TEST (CurveEvaluation, AWalkAlongAPitchCurveGivesWhatTheSearchGivesAtEveryTime)
{
    const auto point = [] (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0) {
        PitchPoint p;
        p.time = t;
        p.pitch = v;
        p.handleInX = inX;
        p.handleInY = inY;
        p.handleOutX = outX;
        p.handleOutY = outY;
        return p;
    };
    // An end point marked original, which the plain search leaves out when it trails the curve;
    // the walk has to leave it out too.
    auto held = point (1.0, 9.0);
    held.original = true;
    struct Case
    {
        const char* name;
        std::vector<PitchPoint> points;
    };
    const Case cases[] = {
        { "empty", {} },
        { "one point", { point (0.4, 2.0) } },
        { "straight segments, first point late", { point (0.2, 1.0), point (0.5, -2.0), point (0.8, 3.0) } },
        { "bezier handles", { point (0.0, 0.0, 0, 0, 0.1, 2.0), point (0.5, 1.0, -0.2, 1.0, 0.1, -1.0), point (1.0, -1.0, -0.1, 0.5) } },
        { "a handle into the first point", { point (0.3, 2.0, -0.1, 1.0), point (0.9, 0.0) } },
        { "equal times", { point (0.0, 0.0), point (0.5, 1.0), point (0.5, 3.0), point (1.0, 0.0) } },
        { "trailing held end point", { point (0.0, 0.0), point (0.6, 2.0), held } },
        { "times that fall (a broken curve)", { point (0.0, 0.0), point (0.7, 2.0), point (0.4, -1.0), point (1.0, 1.0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Rising times, each segment's ends exactly, then times that fall back and a NaN.
        std::vector<double> times;
        // 201 evenly spaced times from -0.1 to 1.1, so the walk also starts before the curve and
        // runs past its end.
        for (int j = 0; j <= 200; ++j)
            times.push_back (-0.1 + 1.2 * j / 200.0);
        for (const auto& p : c.points)
            times.push_back (p.time);
        // Sorts just the point times added after the first 201, since the broken curve's points
        // are not in rising order. The walk falls back once here, from 1.1 to the earliest point.
        std::sort (times.begin() + 201, times.end());
        // Added after the sort, which would put the falling times in order and cannot handle a
        // NaN, as that has no place in an ordering.
        times.insert (times.end(), { 0.9, 0.1, 0.55, std::nan ("") });
        // A single walker takes all the times in turn, so a place remembered from an earlier time
        // is put to the test by each jump back.
        PitchCurveWalker walk (c.points);
        for (const double x : times)
        {
            const double searched = evaluatePitchCurve (c.points, x);
            const double walked = walk.at (x);
            // A NaN is not equal to itself, so it needs its own check. Other results must match
            // exactly, with no tolerance.
            if (std::isnan (searched))
                EXPECT_TRUE (std::isnan (walked)) << "at " << x;
            else
                EXPECT_EQ (walked, searched) << "at " << x;
        }
    }
}
