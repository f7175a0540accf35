#include "TakeFixtures.h"

#include "voice/takes/LFODetect.h"
#include "voice/takes/LfoRenderer.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::renderLfoToPitchPoints;

namespace
{
model::PitchLfo sineLfo (double t0, double t1, double cycles, double depth)
{
    model::PitchLfo lfo;
    lfo.startTime = t0;
    lfo.endTime = t1;
    lfo.cycles = cycles;
    lfo.depth = depth;
    lfo.shapePoints = voice::LFODetect::sineShape();
    return lfo;
}
} // namespace

TEST (LfoRenderer, DegenerateOrRunawayLfosRenderNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (model::PitchLfo&)> change;
    };
    const Case cases[] = {
        { "cycles below 0.05", [] (auto& l) { l.cycles = 0.04; } },
        { "depth below 0.001", [] (auto& l) { l.depth = 0.0009; } },
        { "empty range", [] (auto& l) { l.endTime = l.startTime; } },
        { "empty shape", [] (auto& l) { l.shapePoints.clear(); } },
        { "not a number", [] (auto& l) { l.cycles = std::nan (""); } },
        { "a billion cycles from a file", [] (auto& l) { l.cycles = 1e9; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto lfo = sineLfo (0.2, 0.8, 2, 1);
        c.change (lfo);
        EXPECT_TRUE (renderLfoToPitchPoints (lfo).empty());
    }
}

TEST (LfoRenderer, TwoSineCyclesRideTheLineBetweenTheEndPitches)
{
    auto lfo = sineLfo (0.2, 0.8, 2, 1);
    lfo.startPitch = 1.0;
    lfo.endPitch = 2.2;
    const auto points = renderLfoToPitchPoints (lfo);

    ASSERT_EQ (points.size(), 9u);
    const double wave[] = { 0, 1, 0, -1, 0, 1, 0, -1, 0 };
    for (size_t k = 0; k < points.size(); ++k)
    {
        const double t = 0.2 + 0.075 * (double) k;
        EXPECT_NEAR (points[k].time, t, 1e-9);
        EXPECT_NEAR (points[k].pitch, 1.0 + 1.2 * (t - 0.2) / 0.6 + wave[k], 1e-9);
    }
    // The joint between the cycles keeps the next cycle's out-handle.
    EXPECT_TRUE (points[4].broken);
    EXPECT_GT (points[4].handleOutX, 0.0);
}

TEST (LfoRenderer, EndAnchoredLfoStartsMidCycleAndEndsOnAWholeOne)
{
    auto lfo = sineLfo (0.0, 1.0, 2.5, 1);
    lfo.shapePoints = voice::triangleLfoShape();
    lfo.syncMode = 1;
    const auto points = renderLfoToPitchPoints (lfo);

    ASSERT_EQ (points.size(), 11u); // phases 0.5, 0.75, ... 3.0
    EXPECT_NEAR (points.front().time, 0.0, 1e-9);
    EXPECT_NEAR (points.front().pitch, 0.0, 1e-9);
    EXPECT_NEAR (points[1].pitch, -1.0, 1e-9);
    EXPECT_NEAR (points.back().time, 1.0, 1e-9);
    EXPECT_NEAR (points.back().pitch, 0.0, 1e-9);
}

TEST (LfoRenderer, FittedSpeedEnvelopeKeepsTheCycleCountAndCrowdsWhereFaster)
{
    auto lfo = sineLfo (0.0, 1.0, 2, 1);
    lfo.shapePoints = voice::triangleLfoShape();
    lfo.syncMode = 2;
    lfo.speedPoints = { pp (0, 1), pp (1, 3) }; // averages 2
    const auto points = renderLfoToPitchPoints (lfo);

    ASSERT_EQ (points.size(), 7u); // exactly two cycles of the 4-point triangle
    EXPECT_NEAR (points.back().time, 1.0, 1e-6);
    EXPECT_GT (points[1].time - points[0].time, points[6].time - points[5].time);
}

TEST (LfoRenderer, DepthEnvelopeScalesTheSwingButNotTheBase)
{
    auto full = sineLfo (0.0, 1.0, 2, 1);
    full.startPitch = full.endPitch = 3.0;
    auto half = full;
    half.depthPoints = { pp (0, 0.5), pp (1, 0.5) };

    const auto a = renderLfoToPitchPoints (full);
    const auto b = renderLfoToPitchPoints (half);
    ASSERT_EQ (a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR (b[k].pitch - 3.0, 0.5 * (a[k].pitch - 3.0), 1e-9);
}

TEST (LfoRenderer, PerpendicularOnAFlatLineEqualsThePlainRendering)
{
    auto plain = sineLfo (0.1, 0.9, 3, 0.7);
    plain.startPitch = plain.endPitch = -2.0;
    auto perpendicular = plain;
    perpendicular.perpendicular = true;

    const auto a = renderLfoToPitchPoints (plain);
    const auto b = renderLfoToPitchPoints (perpendicular);
    ASSERT_EQ (a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
    {
        EXPECT_NEAR (a[k].time, b[k].time, 1e-12);
        EXPECT_NEAR (a[k].pitch, b[k].pitch, 1e-12);
    }
}

TEST (LfoRenderer, AShortFreeLfoDropsItsDanglingLastPointUnlessKept)
{
    auto lfo = sineLfo (0.0, 1.0, 0.6, 1);
    EXPECT_EQ (renderLfoToPitchPoints (lfo).size(), 2u); // 0, 1 then 0 is dropped
    lfo.keepEnd = true;
    EXPECT_EQ (renderLfoToPitchPoints (lfo).size(), 3u);
}

TEST (LfoRenderer, BaseCurveCarriesTheWave)
{
    auto lfo = sineLfo (0.0, 1.0, 4, 0.5);
    const auto base = [] (double x) { return 5.0 * x; };
    const auto points = renderLfoToPitchPoints (lfo, base);
    ASSERT_FALSE (points.empty());
    for (const auto& p : points)
        EXPECT_NEAR (p.pitch - base (p.time), std::round ((p.pitch - base (p.time)) / 0.5) * 0.5, 1e-9);
}
