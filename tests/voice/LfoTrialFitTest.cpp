#include "TakeFixtures.h"

#include "model/CurveEvaluation.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/LfoRenderer.h"
#include "voice/takes/LfoTrialFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using model::PitchLfo;

namespace
{
std::uint64_t trialBits (double v)
{
    std::uint64_t b = 0;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

std::vector<std::uint64_t> trialBits (const std::vector<PitchPoint>& points)
{
    std::vector<std::uint64_t> out;
    for (const auto& p : points)
        for (const double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            out.push_back (trialBits (v));
    return out;
}

/** The comparison made the plain way: the whole rendering, then every take point in the LFO's
    range against it. The error, or none for a rendering of two points or fewer. */
std::optional<double> plainTrialError (const PitchLfo& lfo, const voice::LfoPhasePlan& plan,
                                 const std::vector<PitchPoint>& base, const std::vector<PitchPoint>& take, int count,
                                 std::vector<PitchPoint>& rendering)
{
    std::vector<PitchPoint> aligned;
    voice::renderLfoOnCurve (lfo, plan, base, rendering, aligned);
    if (rendering.size() <= 2)
        return std::nullopt;
    double sumSquares = 0.0;
    for (const auto& p : take)
    {
        if (p.time < lfo.startTime || p.time > lfo.endTime)
            continue;
        const double d = model::evaluatePitchCurve (rendering, p.time) - p.pitch;
        sumSquares += d * d;
    }
    return std::sqrt (sumSquares / count);
}

/** The LFO of one row: sync mode, and by variant a kept end (1), a perpendicular wobble (2), a
    speed envelope that crowds the cycles (3, so handles get limited) or a depth envelope (4). */
PitchLfo trialRowLfo (int mode, int variant, double cycles, const std::vector<PitchPoint>& shape)
{
    PitchLfo lfo;
    lfo.startTime = 0.15;
    lfo.endTime = 0.9;
    lfo.startPitch = 0.4;
    lfo.endPitch = 1.1;
    lfo.cycles = cycles;
    lfo.depth = 0.5;
    lfo.syncMode = mode;
    lfo.keepEnd = variant == 1;
    lfo.perpendicular = variant == 2;
    if (variant == 3)
        lfo.speedPoints = { pp (0.0, 0.4), pp (0.3, 3.5), pp (1.0, 1.2) };
    if (variant == 4)
        lfo.depthPoints = { pp (0.0, 0.2), pp (0.5, 1.0), pp (1.0, 0.4) };
    lfo.shapePoints = shape;
    return lfo;
}
} // namespace

TEST (LfoTrialFit, StopsOnlyWhereTheFullComparisonWouldRefuseAndOtherwiseGivesItsNumbers)
{
    // The trial stops rendering once its error is certain to reach the limit. Every row is
    // checked against the plain comparison at limits around its own error: exactly at it (a
    // tie, refused), the next number up (kept, with the same bits), and far from it either way.
    // A point compared before it has settled, or a stop taken one point early, shows here.
    const std::vector<PitchPoint> base { pp (0.0, 0.0), pp (0.35, 0.9, -0.1, 0.2, 0.1, -0.2), pp (0.6, 0.6),
                                         pp (1.0, 1.3) };
    const std::vector<PitchPoint> shapes[] = { voice::LFODetect::sineShape(), voice::triangleLfoShape(),
                                               voice::LFODetect::squareShape() };
    // Takes: a sung vibrato near the LFO, one off in speed, one a long way off, and a coarse one.
    struct Take
    {
        const char* name;
        int points;
        double rate, depth, wobble;
    };
    const Take takes[] = { { "near", 97, 5.0, 0.5, 0.03 },
                           { "slower", 97, 3.7, 0.45, 0.0 },
                           { "far", 61, 9.0, 1.2, 0.2 },
                           { "coarse", 23, 5.0, 0.5, 0.1 } };

    voice::LfoPhasePlan plan;
    voice::LfoTrialFitRoom room;
    std::vector<PitchPoint> full;
    int stoppedEarly = 0, rows = 0;
    for (const auto& t : takes)
    {
        const auto take = sampled (t.points, [&t] (double x) {
            return 0.4 + 0.9 * x + t.depth * std::sin (2.0 * M_PI * t.rate * x) + t.wobble * std::sin (37.0 * x);
        });
        for (int mode = 0; mode < 3; ++mode)
            for (int variant = 0; variant < 5; ++variant)
                for (const double cycles : { 0.7, 3.75, 5.0 })
                    for (size_t s = 0; s < 3; ++s)
                    {
                        SCOPED_TRACE (::testing::Message() << t.name << " mode " << mode << " variant " << variant
                                                           << " cycles " << cycles << " shape " << s);
                        const auto lfo = trialRowLfo (mode, variant, cycles, shapes[s]);
                        int count = 0;
                        for (const auto& p : take)
                            count += p.time < lfo.startTime || p.time > lfo.endTime ? 0 : 1;
                        plan.plan (lfo);
                        const auto expected = plainTrialError (lfo, plan, base, take, count, full);
                        ++rows;
                        const double inf = std::numeric_limits<double>::infinity();
                        const double e = expected ? *expected : 0.25;
                        for (const double limit : { 1e9, std::nextafter (e, inf), e, 0.999 * e, 0.3 * e, 2.0 * e })
                        {
                            const auto got = voice::trialLfoFit (lfo, plan, base, take, 0, (int) take.size() - 1,
                                                                 count, limit, room);
                            const bool expectKept = expected && *expected < limit;
                            const bool kept = got && *got < limit;
                            ASSERT_EQ (kept, expectKept) << "limit " << limit << " error " << e;
                            if (! kept)
                            {
                                stoppedEarly += got ? 0 : 1;
                                continue;
                            }
                            EXPECT_EQ (trialBits (*got), trialBits (*expected));
                            EXPECT_EQ (trialBits (room.rendering), trialBits (full));
                        }
                    }
    }
    EXPECT_EQ (rows, 4 * 3 * 5 * 3 * 3);
    EXPECT_GT (stoppedEarly, rows) << "the table should reach the refusals the trial stops early on";
}
