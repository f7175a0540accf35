// A pitch ramp onto one note: inside the note or lengthening it, at its start or its end, hung
// from the note's own curve where it joins; the random depth factor is a fixed hash.
#include "pianoroll/curves/RampedNote.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::model::PitchPoint;
namespace rampedNote = glimmerkey::pianoroll::rampedNote;

namespace rampednotetest
{
PitchPoint at (double time, double pitch)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

glimmerkey::engines::RampSettings rampOf (double beats, bool atEnd)
{
    glimmerkey::engines::RampSettings r;
    r.timeBeats = beats;
    r.atEnd = atEnd;
    return r;
}

TEST (RampedNote, DefaultRampAtTheStartOfAFlatNote)
{
    const auto r = rampedNote::build ({ at (0, 0), at (0.5, 0), at (1, 0) }, 4.0, 1.0, rampOf (0.25, false), false, 1.0);
    ASSERT_TRUE (r.changed);
    ASSERT_EQ (r.points.size(), 4u);
    EXPECT_NEAR (r.points[0].time, 0.0, 1e-12);
    EXPECT_NEAR (r.points[0].pitch, -3.5, 1e-12);
    EXPECT_NEAR (r.points[1].time, 0.25, 1e-12);
    EXPECT_NEAR (r.points[1].pitch, 0.0, 1e-12);
    EXPECT_NEAR (r.points[2].time, 0.5, 1e-12);
    EXPECT_NEAR (r.points[3].time, 1.0, 1e-12);
    EXPECT_EQ (r.start, 4.0);
    EXPECT_EQ (r.length, 1.0);
}

TEST (RampedNote, SidesAndExtensionTable)
{
    struct Case
    {
        const char* what;
        bool atEnd, extend;
        double start, length;
        double firstTime, firstPitch, lastTime, lastPitch;
    };
    // A rising note (0 -> 2 over 2 beats), a half-beat ramp, depth 7 halved by the factor 0.5.
    const Case cases[] = {
        { "inside, at the start", false, false, 4.0, 2.0, 0.0, 0.5 - 1.75, 1.0, 2.0 },
        { "inside, at the end", true, false, 4.0, 2.0, 0.0, 0.0, 1.0, 1.5 },
        { "lengthening, at the start", false, true, 3.5, 2.5, 0.0, -1.75, 1.0, 2.0 },
        { "lengthening, at the end", true, true, 4.0, 2.5, 0.0, 0.0, 1.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = rampedNote::build ({ at (0, 0), at (1, 2) }, 4.0, 2.0, rampOf (0.5, c.atEnd), c.extend, 0.5);
        ASSERT_TRUE (r.changed);
        EXPECT_NEAR (r.start, c.start, 1e-12);
        EXPECT_NEAR (r.length, c.length, 1e-12);
        EXPECT_NEAR (r.points.front().time, c.firstTime, 1e-12);
        EXPECT_NEAR (r.points.front().pitch, c.firstPitch, 1e-12);
        EXPECT_NEAR (r.points.back().time, c.lastTime, 1e-12);
        EXPECT_NEAR (r.points.back().pitch, c.lastPitch, 1e-12);
        EXPECT_TRUE (std::is_sorted (r.points.begin(), r.points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; }));
    }
}

TEST (RampedNote, BadInputLeavesTheNote)
{
    const std::vector<PitchPoint> points { at (0, 0), at (1, 1) };
    for (const double beats : { 0.0, 0.0005, -1.0, std::nan ("") })
    {
        const auto r = rampedNote::build (points, 4.0, 1.0, rampOf (beats, false), false, 1.0);
        EXPECT_FALSE (r.changed) << beats;
        EXPECT_EQ (r.points.size(), 2u);
    }
    EXPECT_FALSE (rampedNote::build (points, 4.0, 0.0, rampOf (0.25, false), false, 1.0).changed);
    // An empty curve gets the ramp and an end point.
    const auto r = rampedNote::build ({}, 4.0, 1.0, rampOf (0.25, false), false, 1.0);
    ASSERT_TRUE (r.changed);
    EXPECT_EQ (r.points.back().time, 1.0);
}

TEST (RampedNote, RandomDepthFactorIsAFixedHashInZeroToOne)
{
    for (std::uint32_t h0 = 0; h0 < 1000; ++h0)
    {
        const double f = rampedNote::randomDepthFactor (h0, std::nullopt);
        EXPECT_GE (f, 0.0);
        EXPECT_LE (f, 1.0);
        EXPECT_EQ (f, rampedNote::randomDepthFactor (h0, std::nullopt));
    }
    EXPECT_EQ (rampedNote::randomDepthFactor (0, std::nullopt), 0.0);
    EXPECT_NE (rampedNote::randomDepthFactor (7, 1234u), rampedNote::randomDepthFactor (7, std::nullopt));
}
} // namespace rampednotetest

namespace rampednotetest
{
// The default ramp (a line from -1 to 0, depth 7) in the corners the rule names: a ramp longer
// than the note fills it, a factor of 0 leaves it flat at the joint, a curve without points
// ramps from 0 semitones and gets its plain end or start point, and lengthening at the end of an
// empty curve joins the old end to the ramp.
TEST (RampedNote, CornersOfTheRule)
{
    struct Case
    {
        const char* what;
        std::vector<PitchPoint> curve;
        double rampBeats;
        bool atEnd, extend;
        double factor;
        std::vector<std::pair<double, double>> points; ///< (time, pitch) after
    };
    const Case cases[] = {
        { "a ramp longer than the note fills it", { at (0, 0), at (1, 2) }, 3.0, false, false, 1.0, { { 0.0, -1.5 }, { 1.0, 2.0 } } },
        { "factor 0: flat at the joint", { at (0, 1), at (1, 1) }, 0.25, false, false, 0.0, { { 0.0, 1.0 }, { 0.25, 1.0 }, { 1.0, 1.0 } } },
        { "no points, at the start", {}, 0.25, false, false, 1.0, { { 0.0, -3.5 }, { 0.25, 0.0 }, { 1.0, 0.0 } } },
        { "no points, at the end", {}, 0.25, true, false, 1.0, { { 0.0, 0.0 }, { 0.75, -3.5 }, { 1.0, 0.0 } } },
        { "no points, lengthening at the start", {}, 1.0, false, true, 1.0, { { 0.0, -3.5 }, { 0.5, 0.0 } } },
        { "no points, lengthening at the end", {}, 1.0, true, true, 1.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 0.5, -3.5 }, { 1.0, 0.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = rampedNote::build (c.curve, 4.0, 1.0, rampOf (c.rampBeats, c.atEnd), c.extend, c.factor);
        ASSERT_TRUE (r.changed);
        ASSERT_EQ (r.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_NEAR (r.points[i].time, c.points[i].first, 1e-12);
            EXPECT_NEAR (r.points[i].pitch, c.points[i].second, 1e-12);
        }
        EXPECT_DOUBLE_EQ (r.length, c.extend ? 1.0 + c.rampBeats : 1.0);
    }
}
} // namespace rampednotetest
