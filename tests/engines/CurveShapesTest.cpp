/*
 * Checks the built-in LFO shapes and the operations that rotate, mirror and split a curve. The
 * shapes serve as input to the operations, and results are mostly judged by sampling the curve
 * before and after at many positions, since the points themselves may differ while the drawn shape
 * must not. Shifting and reversing return a new curve, whereas splitting edits the one it is given
 * and returns the index of the point at the cut. A test that splits therefore keeps a copy or
 * reads the old value first.
 */
#include "EngineFixtures.h"

#include "engines/CurveOperations.h"
#include "engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using model::evaluatePitchCurve;
using fixtures::pp;

TEST (FactoryLfoShapes, RunFromZeroToOneAndCloseOnTheirStartValue)
{
    struct Shape
    {
        const char* name;
        std::function<std::vector<model::PitchPoint>()> make;
        // True when the first and last pitch are exactly equal, so that repeating the shape makes
        // no jump at the seam. The two fades end at a different level than they start.
        bool closes;
    };
    const Shape shapes[] = {
        { "sine", lfoShapeSine, true },       { "triangle", lfoShapeBipolarTriangle, true },
        { "saw", lfoShapeSaw, true },         { "square", lfoShapeSquare, true },
        { "decay", lfoShapeDecay, true },     { "bump", lfoShapeBump, true },
        { "pulse", lfoShapePulse, true },     { "swell", lfoShapeSwell, true },
        { "flat", lfoShapeFlat, true },       { "unipolar triangle", lfoShapeTriangle, true },
        { "arch", lfoShapeArch, true },       { "fade-in", lfoEnvelopeFadeIn, false },
        { "fade-out", lfoEnvelopeFadeOut, false },
    };
    for (const auto& s : shapes)
    {
        SCOPED_TRACE (s.name);
        const auto points = s.make();
        ASSERT_GE (points.size(), 2u);
        EXPECT_EQ (points.front().time, 0.0);
        EXPECT_EQ (points.back().time, 1.0);
        EXPECT_EQ (points.front().pitch == points.back().pitch, s.closes);
        // Times must rise strictly, so even the square's edges need some width; two points at one
        // time would fail here.
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_LT (points[i - 1].time, points[i].time);
    }
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSine(), 0.25), 1.0, 1e-9);
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSine(), 0.75), -1.0, 1e-9);
    // The square passes 0 halfway through the cycle and again at 0.9975, just before the end, so
    // its return to the start value is finished by time 1.
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSquare(), 0.5), 0.0, 1e-9);
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSquare(), 0.9975), 0.0, 1e-9);
}

TEST (CurveOperations, ShiftPhaseRotatesTheCycleAndJoinsTheOldEnds)
{
    const auto sine = lfoShapeSine();
    // The result is an optional, empty when the shift has nothing to do, and value() throws in
    // that case.
    const auto shifted = shiftCurvePhase (sine, 0.25).value();

    EXPECT_EQ (shifted.front().time, 0.0);
    EXPECT_EQ (shifted.back().time, 1.0);
    // A shift of 0.25 moves everything later: the old start, joined with the old end, lands at
    // 0.25, and the peak from 0.25 lands at 0.5.
    bool junctionAtQuarter = false, peakAtHalf = false;
    for (const auto& p : shifted)
    {
        junctionAtQuarter |= std::abs (p.time - 0.25) < 1e-12 && std::abs (p.pitch) < 1e-12;
        peakAtHalf |= std::abs (p.time - 0.5) < 1e-12 && std::abs (p.pitch - 1.0) < 1e-12;
    }
    EXPECT_TRUE (junctionAtQuarter);
    EXPECT_TRUE (peakAtHalf);
    for (int i = 0; i <= 200; ++i)
    {
        const double x = i / 200.0;
        // Adding 0.75 is the same as going back 0.25 within a cycle, but keeps the fmod argument
        // positive. At x = 0.5 it gives 1.25, which wraps to 0.25, the sine's peak.
        EXPECT_NEAR (evaluatePitchCurve (shifted, x), evaluatePitchCurve (sine, std::fmod (x + 0.75, 1.0)), 2e-3);
    }

    // A cut inside a curved segment splits it without changing the shape.
    const auto eighth = shiftCurvePhase (sine, -1.0 / 8.0).value();
    for (int i = 0; i <= 200; ++i)
    {
        const double x = i / 200.0;
        // A negative shift moves the curve earlier, so x now shows what used to be at x + 0.125.
        EXPECT_NEAR (evaluatePitchCurve (eighth, x), evaluatePitchCurve (sine, std::fmod (x + 0.125, 1.0)), 2e-3);
    }
    EXPECT_FALSE (shiftCurvePhase (sine, 3.0).has_value()) << "whole cycles change nothing";
    EXPECT_FALSE (shiftCurvePhase ({ pp (0.0, 0.0) }, 0.5).has_value()) << "one point has no cycle";
}

TEST (CurveOperations, ReverseMirrorsTimeAndSwapsHandles)
{
    const auto decay = lfoShapeDecay();
    const auto reversed = reverseCurve (decay);
    ASSERT_EQ (reversed.size(), decay.size());
    for (int i = 0; i <= 100; ++i)
    {
        const double x = i / 100.0;
        EXPECT_NEAR (evaluatePitchCurve (reversed, x), evaluatePitchCurve (decay, 1.0 - x), 1e-3);
    }
    // Handles are offsets from their own point, so mirroring time turns the last point's in handle
    // into the first point's out handle with its x sign flipped.
    EXPECT_EQ (reversed.front().handleOutX, -decay.back().handleInX);
}

TEST (CurveOperations, SplitAtAnExistingTimeOrOutsideChangesNothing)
{
    auto sine = lfoShapeSine();
    // A time within a tiny distance of a point returns that point's index instead of inserting a
    // near duplicate. A time outside the curve gives -1, and the size check confirms that nothing
    // was added.
    EXPECT_EQ (splitCurveAt (sine, 0.25 + 5e-7), 1);
    EXPECT_EQ (splitCurveAt (sine, 0.0), 0);
    EXPECT_EQ (splitCurveAt (sine, 1.5), -1);
    EXPECT_EQ (sine.size(), 5u);

    const auto original = sine;
    EXPECT_EQ (splitCurveAt (sine, 0.1), 1);
    EXPECT_EQ (sine.size(), 6u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR (evaluatePitchCurve (sine, i / 100.0), evaluatePitchCurve (original, i / 100.0), 2e-3);
    // Read before the split, because splitCurveAt changes sine in place.
    const double before = model::evaluateLfoEnvelope (sine, 0.4);
    // The earlier cut at 0.1 already added a point, so the times before this one are 0, 0.1 and
    // 0.25, which makes the new index 3.
    EXPECT_EQ (splitCurveAt (sine, 0.4), 3);
    EXPECT_NEAR (sine[3].pitch, before, 1e-6) << "the split point lies on the curve";
}

// The curve editors draw and play a segment with each handle held to its own segment, so a
// handle that reaches past its neighbour must be split as it is drawn, not as its raw length says
// (that split was off by 0.1 to 0.15 on these curves).
TEST (CurveOperations, SplitKeepsTheShapeTheCurveIsDrawnWith)
{
    struct Case
    {
        const char* name;
        std::vector<model::PitchPoint> curve;
        double at;
    };
    const Case cases[] = {
        { "straight", { pp (0.0, 0.0), pp (1.0, 1.0) }, 0.3 },
        { "handles inside their segment", { pp (0.0, 0.0, 0, 0, 0.2, 0.8), pp (1.0, 0.0, -0.2, 0.8, 0, 0) }, 0.35 },
        { "an out handle past the next point", { pp (0.0, 0.0, 0, 0, 0.5, 1.0), pp (0.25, -1.0), pp (1.0, 0.0) }, 0.1 },
        { "an in handle past the point before", { pp (0.0, 0.0), pp (0.2, 1.0, -0.5, -1.0, 0, 0), pp (1.0, 0.0) }, 0.15 },
        { "a segment too short to bend", { pp (0.0, 0.0, 0, 0, 0.00002, 1.0), pp (0.00005, 1.0), pp (1.0, 0.0) }, 0.00003 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto split = c.curve;
        const int index = splitCurveAt (split, c.at);
        // Stops on -1 as well as 0, before the index is cast to size_t, where -1 would become a
        // huge subscript.
        ASSERT_GT (index, 0);
        ASSERT_EQ (split.size(), c.curve.size() + 1);
        EXPECT_EQ (split[(size_t) index].time, c.at);
        // For the segment only 0.00005 long this is the check that reaches inside it: the samples
        // below are 0.0025 apart and touch just its start.
        EXPECT_NEAR (split[(size_t) index].pitch, model::evaluateLfoEnvelope (c.curve, c.at), 1e-5) << "on the drawn curve";
        double worst = 0.0;
        for (int i = 0; i <= 400; ++i)
        {
            const double x = i / 400.0;
            // Keeping the largest difference gives one failure per case instead of up to 401.
            worst = std::max (worst, std::abs (model::evaluateLfoEnvelope (split, x) - model::evaluateLfoEnvelope (c.curve, x)));
        }
        EXPECT_LT (worst, 1e-3) << "within the evaluator's own precision";
    }
}
