/*
 * Runs dense synthetic takes through RecordSimplify and checks how many points remain and how far
 * the curve has moved. Notes come from rawNote with rawTake set, and the simplifier edits them in
 * place, so a test that needs the earlier curve copies it first. The mode argument picks the
 * method: 0 is called musical here, 1 geometric, and recordSimplifyRaw skips the reduction. Two
 * tests start from a take whose middle already carries an LFO, where the points inside that range
 * must survive.
 */
#include "TakeFixtures.h"

#include "voice/takes/LfoRenderer.h"
#include "voice/takes/RecordSimplify.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::RecordSimplify;

namespace
{
// The fast term is ripple for the reduction to drop. The steepest slope is 1.5 x 5 + 0.01 x 300 =
// 10.5 per note length, the figure the tolerance test builds its bounds on, so the two must change
// together.
double wobbly (double t) { return 1.5 * std::sin (t * 5.0) + 0.01 * std::sin (t * 300.0); }

NoteData denseTake (int count = 500)
{
    auto note = rawNote (sampled (count, wobbly));
    note.pressurePoints = sampledExpression (count, [] (double t) { return 0.5 + 0.3 * std::sin (t * 4.0); });
    note.slidePoints = sampledExpression (count, [] (double t) { return 0.5 + 0.2 * t; });
    note.panPoints = sampledExpression (count, [] (double) { return 0.5; });
    return note;
}

// Compares exactly, with no tolerance, so a point that was merely recomputed to nearly the same
// value counts as a change.
bool sameCurve (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    // Must come first: the loop indexes b by the size of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time || a[i].pitch != b[i].pitch || a[i].handleOutX != b[i].handleOutX)
            return false;
    return true;
}
} // namespace

TEST (RecordSimplify, WorksOnlyOnceAndOnlyOnRawTakes)
{
    auto note = denseTake();
    note.rawTake = false;
    RecordSimplify (note, false, 0, 0.25, 1.0, 0.75, false);
    EXPECT_EQ (note.pitchPoints.size(), 500u);

    // The same 500 points now count as raw, so the reduction runs and clears the flag behind
    // itself.
    note.rawTake = true;
    RecordSimplify (note, false, 0, 0.25, 1.0, 0.75, false);
    EXPECT_FALSE (note.rawTake);
    const auto once = note.pitchPoints;
    EXPECT_LT (once.size(), 50u);

    // Mode and strength differ from the first pass, so a second reduction would show as a
    // different curve.
    note.rawTake = false;
    RecordSimplify (note, false, 1, 0.25, 0.0, 0.0, false);
    EXPECT_TRUE (sameCurve (note.pitchPoints, once));
}

TEST (RecordSimplify, RawModeOnlyClearsTheFlag)
{
    auto note = denseTake();
    RecordSimplify (note, false, voice::recordSimplifyRaw, 0.25, 1.0, 0.75, false);
    EXPECT_FALSE (note.rawTake);
    EXPECT_EQ (note.pitchPoints.size(), 500u);
    EXPECT_EQ (note.pressurePoints.size(), 500u);
}

// Strength runs from 0 to 1 and is clamped above: 7.0 gives the same 0.08 semitones as 1.0.
TEST (RecordSimplify, PitchToleranceFollowsStrength)
{
    EXPECT_DOUBLE_EQ (voice::recordPitchTolerance (0.0), 0.008);
    EXPECT_DOUBLE_EQ (voice::recordPitchTolerance (1.0), 0.08);
    EXPECT_DOUBLE_EQ (voice::recordPitchTolerance (7.0), 0.08);
}

TEST (RecordSimplify, EveryModeKeepsTheCurveWithinItsTolerance)
{
    struct Case
    {
        const char* name;
        int mode;
        bool highSample;
        double strength, bound;
    };
    // Geometric distances are perpendicular in (time, semitones): on this curve (slopes up to 10.5 per
    // note length) a vertical error can reach tolerance x sqrt(1 + 10.5^2).
    const double slopeFactor = std::sqrt (1.0 + 10.5 * 10.5);
    // The factor is sqrt (111.25), about 10.55, so the geometric bounds come to roughly 0.84,
    // 0.084 and 0.021 semitones. The musical bounds are plain vertical distances.
    const Case cases[] = {
        { "geometric, strength 1", 1, false, 1.0, 0.08 * slopeFactor },
        { "geometric, strength 0", 1, false, 0.0, 0.008 * slopeFactor },
        { "geometric, high sample", 1, true, 1.0, 0.002 * slopeFactor },
        { "musical, strength 1", 0, false, 1.0, 0.3 },
        { "musical, high sample", 0, true, 1.0, 0.05 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = denseTake (2000);
        // Copied before the call, since the reduced curve is measured against it.
        const auto raw = note.pitchPoints;
        RecordSimplify (note, c.highSample, c.mode, 0.25, c.strength, 0.75, false);
        EXPECT_LT (note.pitchPoints.size(), raw.size());
        EXPECT_LE (largestDifference (note.pitchPoints, [&raw] (double x) { return model::evaluatePitchCurve (raw, x); }),
                   c.bound + 1e-9);
        EXPECT_LT (note.pressurePoints.size(), 2000u);
    }
}

// The middle point lies 0.01 off the line between its neighbours, under the 0.08 tolerance of
// strength 1, so just the two ends remain.
TEST (RecordSimplify, ThreePointsInMusicalModeGoThroughDouglasPeucker)
{
    auto note = rawNote ({ pp (0, 0), pp (0.5, 0.01), pp (1, 0) });
    RecordSimplify (note, false, 0, 0.25, 1.0, 0.75, false);
    EXPECT_EQ (note.pitchPoints.size(), 2u);
}

TEST (RecordSimplify, LargeCurvesArePreReducedFirst)
{
    auto note = denseTake (5000);
    RecordSimplify (note, false, 0, 0.25, 0.5, 0.5, false);
    EXPECT_LT (note.pitchPoints.size(), 60u);
    EXPECT_LT (note.pressurePoints.size(), 60u);
}

namespace
{
/** A take whose middle (0.3 .. 0.7) LFO capture already replaced by a centre line with an LFO. */
NoteData capturedTake()
{
    // Samples fall at i / 399, so clearing 0.3 .. 0.7 leaves 120 on each side, and the three
    // centre points make 243. The 1e-9 margin also takes a sample that rounding puts just outside
    // the range.
    auto points = sampled (400, wobbly);
    points.erase (std::remove_if (points.begin(), points.end(),
                                  [] (const PitchPoint& p) { return p.time > 0.3 - 1e-9 && p.time < 0.7 + 1e-9; }),
                  points.end());
    points.push_back (pp (0.3, 0.4));
    points.push_back (pp (0.5, 0.45));
    points.push_back (pp (0.7, 0.5));
    // The centre points were appended behind time 1.0 and have to go back into time order.
    std::sort (points.begin(), points.end(), [] (auto& a, auto& b) { return a.time < b.time; });
    auto note = rawNote (points);

    model::PitchLfo lfo;
    lfo.startTime = 0.3;
    lfo.endTime = 0.7;
    note.pitchLfos.push_back (lfo);
    note.pressurePoints = sampledExpression (400, [] (double t) { return 0.5 + 0.3 * std::sin (t * 4.0); });
    return note;
}
} // namespace

// Anchors are indices into pitchPoints. Thinning the points before 0.3 shifts those indices, so
// they must be set anew to the points at exactly 0.3 and 0.7.
TEST (RecordSimplify, CapturedLfoRangeStaysAndItsAnchorsFollow)
{
    auto note = capturedTake();
    RecordSimplify (note, false, 0, 0.25, 1.0, 0.75, true);

    std::vector<double> inside;
    for (const auto& p : note.pitchPoints)
        if (p.time > 0.3 - 1e-9 && p.time < 0.7 + 1e-9)
            inside.push_back (p.pitch);
    EXPECT_EQ (inside, (std::vector<double> { 0.4, 0.45, 0.5 }));
    const auto& lfo = note.pitchLfos.front();
    ASSERT_GE (lfo.startAnchor, 0);
    EXPECT_EQ (note.pitchPoints[(size_t) lfo.startAnchor].time, 0.3);
    EXPECT_EQ (note.pitchPoints[(size_t) lfo.endAnchor].time, 0.7);
    EXPECT_LT (note.pitchPoints.size(), 40u);
}

// With a captured LFO, mode 1 keeps the whole pitch curve, also outside the LFO's range, while
// pressure is still reduced.
TEST (RecordSimplify, GeometricModeLeavesCapturedPitchPointsAlone)
{
    auto note = capturedTake();
    const auto before = note.pitchPoints;
    RecordSimplify (note, false, 1, 0.25, 1.0, 0.75, true);
    EXPECT_TRUE (sameCurve (note.pitchPoints, before));
    EXPECT_LT (note.pressurePoints.size(), 400u);
}

TEST (SimplifyExpressionCurve, ReducesByModeAndLeavesShortCurves)
{
    const auto curve = sampledExpression (300, [] (double t) { return 0.5 + 0.4 * std::sin (t * 6.0); });
    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        auto c = curve;
        voice::simplifyExpressionCurve (c, mode, 0.75, 0, 4, 0.25, false, false, 1.0, 0.0);
        EXPECT_LT (c.size(), 40u);
        EXPECT_GE (c.size(), 2u);
        for (int i = 0; i <= 200; ++i)
            EXPECT_NEAR (model::evaluateExpressionCurve (c, i / 200.0), 0.5 + 0.4 * std::sin (i / 200.0 * 6.0), 0.2);
    }
    // Two points are already the least a curve can be reduced to here, so the list must come back
    // at the same size.
    std::vector<AutomationPoint> two { ap (0, 0.2), ap (1, 0.8) };
    voice::simplifyExpressionCurve (two, 0, 1.0, 0, 4, 0.25, false, false, 1.0, 0.0);
    EXPECT_EQ (two.size(), 2u);
}
