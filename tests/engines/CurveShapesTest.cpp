#include "EngineFixtures.h"

#include "engines/CurveOperations.h"
#include "engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"

#include <gtest/gtest.h>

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
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_LT (points[i - 1].time, points[i].time);
    }
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSine(), 0.25), 1.0, 1e-9);
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSine(), 0.75), -1.0, 1e-9);
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSquare(), 0.5), 0.0, 1e-9);
    EXPECT_NEAR (evaluatePitchCurve (lfoShapeSquare(), 0.9975), 0.0, 1e-9);
}

TEST (CurveOperations, ShiftPhaseRotatesTheCycleAndJoinsTheOldEnds)
{
    const auto sine = lfoShapeSine();
    const auto shifted = shiftCurvePhase (sine, 0.25);

    EXPECT_EQ (shifted.front().time, 0.0);
    EXPECT_EQ (shifted.back().time, 1.0);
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
        EXPECT_NEAR (evaluatePitchCurve (shifted, x), evaluatePitchCurve (sine, std::fmod (x + 0.75, 1.0)), 2e-3);
    }

    // A cut inside a curved segment splits it without changing the shape.
    const auto eighth = shiftCurvePhase (sine, -1.0 / 8.0);
    for (int i = 0; i <= 200; ++i)
    {
        const double x = i / 200.0;
        EXPECT_NEAR (evaluatePitchCurve (eighth, x), evaluatePitchCurve (sine, std::fmod (x + 0.125, 1.0)), 2e-3);
    }
    EXPECT_EQ (shiftCurvePhase (sine, 3.0).size(), sine.size()); // whole cycles change nothing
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
    EXPECT_EQ (reversed.front().handleOutX, -decay.back().handleInX);
}

TEST (CurveOperations, SplitAtAnExistingTimeOrOutsideChangesNothing)
{
    auto sine = lfoShapeSine();
    EXPECT_EQ (splitCurveAt (sine, 0.25 + 5e-7), 1);
    EXPECT_EQ (splitCurveAt (sine, 0.0), 0);
    EXPECT_EQ (splitCurveAt (sine, 1.5), -1);
    EXPECT_EQ (sine.size(), 5u);

    const auto original = sine;
    EXPECT_EQ (splitCurveAt (sine, 0.1), 1);
    EXPECT_EQ (sine.size(), 6u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR (evaluatePitchCurve (sine, i / 100.0), evaluatePitchCurve (original, i / 100.0), 2e-3);
}
