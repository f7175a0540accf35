/*
 * Checks how an LFO's span, cycle count, depth, shape and envelopes turn into pitch points. Most
 * tests render small LFOs whose points can be worked out by hand; one hashes a table of renderings
 * against a pinned value, and the last compares the planned route (plan once, render several
 * shapes into reused vectors) with the one-call route bit for bit. The helper tableLfo sets only
 * what both tables share, so its callers add the shape and the envelopes before rendering.
 */
#include "TakeFixtures.h"

#include "model/CurveEvaluation.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/LfoRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
/** A table of LFOs through every branch of the renderer (free, aligned and fitted; kept end,
    perpendicular, speed and depth envelopes, a curved base), hashed bit for bit. */
/** The LFO both rendering tables start from: one span and depth, the table's sync mode and cycle
    count, and by variant a kept end (1) or a perpendicular wobble (2). */
model::PitchLfo tableLfo (int mode, int variant, double cycles)
{
    model::PitchLfo lfo;
    lfo.startTime = 0.2;
    lfo.endTime = 0.85;
    lfo.startPitch = 0.5;
    lfo.endPitch = -0.25;
    lfo.cycles = cycles;
    lfo.depth = 0.7;
    lfo.syncMode = mode;
    // The other variants set neither flag here: the callers give 3 a speed envelope and 4 a depth
    // envelope, and the hash table renders 5 on a base curve.
    lfo.keepEnd = variant == 1;
    lfo.perpendicular = variant == 2;
    return lfo;
}

std::uint64_t renderTableHash()
{
    using glimmerkey::model::PitchLfo;
    using glimmerkey::model::PitchPoint;
    const auto pt = [] (double t, double v, double ix = 0, double iy = 0, double ox = 0, double oy = 0, bool broken = false) {
        PitchPoint p;
        p.time = t;
        p.pitch = v;
        p.handleInX = ix;
        p.handleInY = iy;
        p.handleOutX = ox;
        p.handleOutY = oy;
        p.broken = broken;
        return p;
    };
    const std::vector<PitchPoint> sine { pt (0, 0, 0, 0, 0.1, 0.3), pt (0.25, 1, -0.1, 0, 0.1, 0), pt (0.5, 0, -0.1, 0.3, 0.1, -0.3),
                                         pt (0.75, -1, -0.1, 0, 0.1, 0), pt (1, 0, -0.1, -0.3, 0, 0) };
    const std::vector<PitchPoint> saw { pt (0, 0), pt (0.48, 1, 0, 0, 0, 0, true), pt (0.52, -1), pt (1, 0) };
    const std::vector<PitchPoint> curve { pt (0, 0), pt (0.3, 1, -0.05, 0.2, 0.05, -0.2), pt (0.7, -0.5), pt (1, 0.25) };
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h] (double value) {
        // The value's raw bits are mixed, so 0.0 and -0.0 count as different. Multiplying after
        // each xor makes the order matter as well, and unsigned overflow simply wraps.
        std::uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    // 2 shapes x 3 modes x 6 variants x 3 cycle counts give 108 renderings. The loop order is part
    // of the hash, so adding or reordering rows needs a new pinned value even when the renderer is
    // unchanged.
    for (int shapeKind = 0; shapeKind < 2; ++shapeKind)
        for (int mode = 0; mode < 3; ++mode)
            for (int variant = 0; variant < 6; ++variant)
                for (const double cycles : { 0.6, 2.0, 3.3 })
                {
                    auto lfo = tableLfo (mode, variant, cycles);
                    lfo.shapePoints = shapeKind == 0 ? sine : saw;
                    if (variant == 3)
                        lfo.speedPoints = { pt (0, 0.5), pt (1, 2.0) };
                    if (variant == 4)
                        lfo.depthPoints = { pt (0, 0.2), pt (0.5, 1.0), pt (1, 0.4) };
                    const auto base = [&curve] (double x) { return glimmerkey::model::evaluatePitchCurve (curve, x); };
                    const auto points = variant == 5 ? glimmerkey::voice::renderLfoToPitchPoints (lfo, base)
                                                     : glimmerkey::voice::renderLfoToPitchPoints (lfo);
                    // The count goes in first, so an empty rendering still leaves its mark and
                    // points cannot slip from one rendering to the next unseen.
                    mix ((double) points.size());
                    for (const auto& p : points)
                        for (const double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY,
                                                (double) p.broken, (double) p.original })
                            mix (v);
                }
    return h;
}
} // namespace

TEST (LfoRenderer, DegenerateOrRunawayLfosRenderNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (model::PitchLfo&)> change;
    };
    // Each row spoils one field of an LFO that would otherwise render. A test such as cycles <
    // 0.05 is false for a not-a-number, so that row needs its own refusal; a billion cycles would
    // ask for billions of points.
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

    // Four steps per cycle and a shared joint give 2 x 4 + 1 = 9 points, 0.6 / 8 = 0.075 apart.
    ASSERT_EQ (points.size(), 9u);
    const double wave[] = { 0, 1, 0, -1, 0, 1, 0, -1, 0 };
    for (size_t k = 0; k < points.size(); ++k)
    {
        const double t = 0.2 + 0.075 * (double) k;
        EXPECT_NEAR (points[k].time, t, 1e-9);
        // For k = 1, t is 0.275, the line has risen from 1.0 to 1.15 and the crest adds 1, so the
        // pitch is 2.15.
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
    // Mode 1 lines the cycles up with the end: 2.5 cycles end at phase 3.0 and so start at 0.5,
    // where the wave crosses 0 on its way down. The second point at -1 shows this; a start at
    // phase 0 would rise to +1.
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
    // In this mode the speeds set the spread of the cycles, not their number. Used as plain
    // multipliers, an average of 2 would turn 2 cycles into 4 and give 4 x 3 + 1 = 13 points
    // instead of 2 x 3 + 1 = 7.
    lfo.speedPoints = { pp (0, 1), pp (1, 3) }; // averages 2
    const auto points = renderLfoToPitchPoints (lfo);

    ASSERT_EQ (points.size(), 7u); // exactly two cycles of the 4-point triangle
    EXPECT_NEAR (points.back().time, 1.0, 1e-6);
    EXPECT_GT (points[1].time - points[0].time, points[6].time - points[5].time);
}

TEST (LfoRenderer, DepthEnvelopeScalesTheSwingButNotTheBase)
{
    auto full = sineLfo (0.0, 1.0, 2, 1);
    // A base of 3 tells swing and base apart: a crest at 4 must drop to 3.5, while scaling the
    // base as well would give 2.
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
    // At right angles to a flat line is straight up, so the wobble moves no point in time.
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
    // At 0.6 cycles the sine's points at phases 0, 0.25 and 0.5 fall at t = 0, 0.42 and 0.83; the
    // next, at 0.75, lies past the end.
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
    // Taking away the base at the point's own time leaves the wave, which at the sine's points is
    // -0.5, 0 or 0.5; rounding to a multiple of 0.5 must then change nothing.
    for (const auto& p : points)
        EXPECT_NEAR (p.pitch - base (p.time), std::round ((p.pitch - base (p.time)) / 0.5) * 0.5, 1e-9);
}

TEST (LfoRenderer, RenderingsStayBitIdenticalAcrossBranches)
{
    // Pinned from a reference rendering: any change in a rendered bit shows here, so the
    // renderer can be made faster only without changing what it draws.
    EXPECT_EQ (renderTableHash(), 6609389310813968166ull);
}

TEST (LfoRenderer, OnePhasePlanRendersEveryShapeAsASingleRenderingDoes)
{
    // The search plans an LFO's phase once and renders its trial shapes into reused room: each
    // rendering must equal the one-call rendering of that shape bit for bit, through every sync
    // mode and envelope, and a degenerate LFO must still render nothing.
    using glimmerkey::model::PitchLfo;
    using glimmerkey::model::PitchPoint;
    const std::vector<PitchPoint> curve { { 0.0, 0.0 }, { 0.3, 1.0, -0.05, 0.2, 0.05, -0.2 }, { 0.7, -0.5 }, { 1.0, 0.25 } };
    const std::vector<PitchPoint> shapes[] = { voice::LFODetect::sineShape(), voice::triangleLfoShape(),
                                               voice::LFODetect::squareShape() };
    // Bit patterns are compared because == would take 0.0 and -0.0 as equal and a not-a-number as
    // unlike itself.
    const auto bits = [] (const std::vector<PitchPoint>& points) {
        std::vector<std::uint64_t> out;
        for (const auto& p : points)
            for (const double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            {
                std::uint64_t b = 0;
                std::memcpy (&b, &v, sizeof b);
                out.push_back (b);
            }
        return out;
    };
    voice::LfoPhasePlan plan;
    std::vector<PitchPoint> rendered, aligned;
    int compared = 0;
    for (int mode = 0; mode < 3; ++mode)
        for (int variant = 0; variant < 5; ++variant)
            for (const double cycles : { 0.6, 2.0, 3.3, 0.01 })
            {
                SCOPED_TRACE (::testing::Message() << "mode " << mode << " variant " << variant << " cycles " << cycles);
                auto lfo = tableLfo (mode, variant, cycles);
                if (variant == 3)
                    lfo.speedPoints = { { 0.0, 0.5 }, { 0.4, 3.0 }, { 1.0, 1.5 } };
                if (variant == 4)
                    lfo.depthPoints = { { 0.0, 0.2 }, { 0.5, 1.0 }, { 1.0, 0.4 } };
                // Planned before the shape is set, so the plan cannot depend on which trial shape
                // follows. It has to be made again for each LFO, before that LFO's first
                // rendering.
                plan.plan (lfo);
                for (const auto& shape : shapes)
                {
                    lfo.shapePoints = shape;
                    voice::renderLfoOnCurve (lfo, plan, curve, rendered, aligned);
                    const auto single = voice::renderLfoToPitchPoints (
                        lfo, [&curve] (double x) { return glimmerkey::model::evaluatePitchCurve (curve, x); });
                    EXPECT_EQ (bits (rendered), bits (single));
                    EXPECT_EQ (rendered.size(), single.size());
                    // Two empty results compare as equal, so the renderings that hold points are
                    // counted: 135 are expected, and a renderer that returned nothing would fail
                    // on the total.
                    compared += single.empty() ? 0 : 1;
                }
            }
    EXPECT_EQ (compared, 3 * 5 * 3 * 3) << "only the LFOs of 0.01 cycles render nothing";
}
