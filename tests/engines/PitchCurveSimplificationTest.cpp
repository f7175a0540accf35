/*
 * Runs simplifyPitchCurve on a dense synthetic take and on small handmade curves, and checks both
 * the returned points and the error report. Inputs stay const or are kept beside the output,
 * because the tests compare surviving points with the ones they came from. Point times are
 * fractions of the note from 0 to 1, and both ends must survive exactly. The later tests add
 * constraints one at a time: LFO anchors, pitch rounding and snapping in time.
 */
#include "EngineFixtures.h"

#include "engines/PitchCurveSimplification.h"
#include "model/CurveEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using fixtures::noteAt;
using fixtures::pp;

namespace
{
// A flat line, a 3-semitone glide between 0.4 and 0.6, then flat again, with a ripple of 3 cents
// on top. The branches meet at the borders, so the glide has no jump. Count must be at least 2,
// since times divide by count - 1.
model::NoteData takeNote (int count = 600)
{
    auto note = noteAt (0, 4);
    for (int i = 0; i < count; ++i)
    {
        const double t = (double) i / (count - 1);
        const double glide = t < 0.4 ? 0.0 : t > 0.6 ? 3.0 : 3.0 * (t - 0.4) / 0.2;
        note.pitchPoints.push_back (pp (t, glide + 0.03 * std::sin (t * 150.0)));
    }
    return note;
}
} // namespace

TEST (SimplifyPitchCurve, TwoPointsComeBackAsTheyAre)
{
    auto note = noteAt (0, 1);
    // With two points there is nothing to drop, so even the handle must come through the default
    // settings untouched.
    note.pitchPoints = { pp (0, 0, 0, 0, 0.1, 0.5), pp (1, 2) };
    PitchSimplifyReport report;
    const auto out = simplifyPitchCurve (note, {}, &report);
    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0].handleOutY, 0.5);
    EXPECT_EQ (report.pointsBefore, 2);
    EXPECT_EQ (report.pointsAfter, 2);
}

TEST (SimplifyPitchCurve, BothModesReduceWithinAReportedError)
{
    for (int mode : { 0, 1 })
    {
        for (bool curveFit : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << "mode " << mode << " fit " << curveFit);
            const auto note = takeNote();
            PitchSimplifySettings s;
            s.mode = mode;
            s.curveFit = curveFit;
            PitchSimplifyReport report;
            const auto out = simplifyPitchCurve (note, s, &report);

            EXPECT_EQ (report.pointsBefore, 600);
            EXPECT_EQ (report.pointsAfter, (int) out.size());
            EXPECT_LT (out.size(), 60u);
            EXPECT_EQ (out.front().time, 0.0);
            EXPECT_EQ (out.back().time, 1.0);
            EXPECT_LT (report.maxErrorCents, 40.0);
            EXPECT_LE (report.rmsErrorCents, report.maxErrorCents);
            // Mode 1 joins points with straight lines, so no handle may appear even when curve
            // fitting is requested.
            if (mode == 1)
            {
                for (const auto& p : out)
                    EXPECT_TRUE (p.handleInX == 0 && p.handleInY == 0 && p.handleOutX == 0 && p.handleOutY == 0);
            }
        }
    }
}

TEST (SimplifyPitchCurve, AMinimalStraightCurveHasNoError)
{
    auto note = noteAt (0, 4);
    // The pitch jumps 4 semitones within 0.0001 of the note. Losing either corner would tilt the
    // jump or a flat part and show up as error.
    note.pitchPoints = { pp (0, 0), pp (0.5, 0), pp (0.5001, 4), pp (1, 4) };
    PitchSimplifyReport report;
    simplifyPitchCurve (note, {}, &report);
    EXPECT_NEAR (report.maxErrorCents, 0.0, 1e-6);
}

TEST (SimplifyPitchCurve, LfoAnchorsSurviveWithTheirInputValues)
{
    auto note = takeNote();
    model::PitchLfo lfo;
    // The LFO names its anchors twice, by time and by index into pitchPoints, so both must point
    // at the same samples.
    lfo.startTime = note.pitchPoints[100].time;
    lfo.endTime = note.pitchPoints[200].time;
    lfo.startAnchor = 100;
    lfo.endAnchor = 200;
    note.pitchLfos.push_back (lfo);

    PitchSimplifySettings s;
    // Rounding to whole semitones applies to the other points, while the two anchors must keep
    // their unrounded pitch so that the LFO still meets the curve.
    s.quantizeStep = 1.0;
    const auto out = simplifyPitchCurve (note, s);
    for (const int anchor : { 100, 200 })
    {
        const auto& p = note.pitchPoints[(size_t) anchor];
        const auto it = std::find_if (out.begin(), out.end(), [&p] (const auto& q) { return q.time == p.time; });
        ASSERT_NE (it, out.end());
        EXPECT_EQ (it->pitch, p.pitch);
    }
    for (const auto& q : out)
        if (q.time != note.pitchPoints[100].time && q.time != note.pitchPoints[200].time)
        {
            EXPECT_EQ (q.pitch, std::round (q.pitch));
        }
    // The in-handle's X is negative, so this difference is the summed reach of both handles. If it
    // exceeded the gap between the points, the handles would overlap in time.
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_LE (out[i - 1].handleOutX - out[i].handleInX, out[i].time - out[i - 1].time + 1e-12);
}

TEST (SimplifyPitchCurve, TimeSnapMovesOnlyInnerPointsThatStayApart)
{
    auto note = noteAt (0, 1);
    // The note is one beat long, so times read as beats. 0.2 and 0.3 both lie 0.05 from 0.25, and
    // 0.47 and 0.55 both lie within 0.06 of 0.5; two points cannot share a line, so not every
    // point in reach can move.
    note.pitchPoints = { pp (0, 0), pp (0.2, 0), pp (0.3, 2), pp (0.47, 2), pp (0.55, 5), pp (1, 5) };
    PitchSimplifySettings s;
    s.curveFit = false;
    s.strength = 0.0;
    s.reachBeats = 0.06;
    const auto snapped = simplifyPitchCurve (note, s);
    // Zero reach turns snapping off. This second run is the reference that shows which points
    // moved, which is why both results need equal sizes before they are compared by index.
    s.reachBeats = 0.0;
    const auto plain = simplifyPitchCurve (note, s);
    ASSERT_EQ (snapped.size(), plain.size());
    bool moved = false;
    for (size_t i = 0; i < snapped.size(); ++i)
    {
        moved |= snapped[i].time != plain[i].time;
        if (snapped[i].time != plain[i].time)
        {
            EXPECT_NEAR (std::fmod (snapped[i].time, 0.25), 0.0, 1e-12);
        }
    }
    EXPECT_TRUE (moved);
    EXPECT_EQ (snapped.front().time, 0.0);
    EXPECT_EQ (snapped.back().time, 1.0);
}
