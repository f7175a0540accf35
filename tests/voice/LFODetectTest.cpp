#include "TakeFixtures.h"

#include "voice/takes/LFODetect.h"

#include <gtest/gtest.h>

#include <limits>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::LFODetect;

namespace
{
/** A 4-beat take of vibrato: `cycles` cycles of `depth` semitones around `centre`, starting at a peak
    or at a trough. */
NoteData vibratoTake (double cycles, double depth, bool startAtPeak = false, double centre = 0.0,
                      std::function<double (double)> phaseWarp = {})
{
    return rawNote (sampled (800, [=] (double t) {
        const double u = phaseWarp ? phaseWarp (t) : t;
        const double wave = std::cos (2.0 * M_PI * cycles * u);
        return centre + (startAtPeak ? wave : -wave) * depth;
    }));
}

double rmsAgainst (const NoteData& note, const NoteData& original)
{
    double sum = 0.0;
    for (const auto& p : original.pitchPoints)
    {
        const double d = note.pitchAtNormalized (p.time) - p.pitch;
        sum += d * d;
    }
    return std::sqrt (sum / (double) original.pitchPoints.size());
}
} // namespace

TEST (LFODetect, TooFewPointsOrAnExistingLfoIsLeftAlone)
{
    auto sparse = rawNote (sampled (15, [] (double t) { return std::sin (t * 60.0); }));
    auto withLfo = vibratoTake (8, 0.5);
    withLfo.pitchLfos.emplace_back();
    for (auto* note : { &sparse, &withLfo })
    {
        const auto before = note->pitchPoints.size();
        LFODetect::Stats stats;
        EXPECT_EQ (LFODetect::run (*note, LFODetect::Options::standard(), &stats), 0);
        EXPECT_EQ (note->pitchPoints.size(), before);
        EXPECT_EQ (stats.extremaCount, 0);
        EXPECT_EQ (stats.bestError, -1.0);
    }
}

TEST (LFODetect, SteadyVibratoBecomesOneLfoOverItsCentreLine)
{
    struct Case
    {
        const char* name;
        double cycles, depth, centre;
        bool startAtPeak;
    };
    const Case cases[] = {
        { "8 cycles, half a semitone, from a trough", 8, 0.5, 0.0, false },
        { "12 cycles, a quarter tone, from a peak", 12, 0.25, 2.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = vibratoTake (c.cycles, c.depth, c.startAtPeak, c.centre);
        const auto original = note;
        LFODetect::Stats stats;
        ASSERT_EQ (LFODetect::run (note, LFODetect::Options::standard(), &stats), 1);
        EXPECT_EQ (stats.capturedCount, 1);

        const auto& lfo = note.pitchLfos.front();
        EXPECT_NEAR (lfo.cycles, c.cycles, 0.8);
        EXPECT_NEAR (lfo.depth, c.depth, 0.1 * c.depth);
        EXPECT_TRUE (lfo.tied);
        EXPECT_FALSE (lfo.generatedPoints.empty());
        ASSERT_GE (lfo.startAnchor, 0);
        EXPECT_EQ (note.pitchPoints[(size_t) lfo.startAnchor].time, lfo.startTime);
        // The centre line under the LFO is the vibrato's centre, and the note still plays the take.
        EXPECT_NEAR (model::evaluatePitchCurve (note.pitchPoints, 0.5), c.centre, 0.05);
        EXPECT_LT (note.pitchPoints.size(), 400u);
        EXPECT_LT (rmsAgainst (note, original), 0.55 * c.depth);
        // A vibrato whose first extremum is a peak starts half a cycle earlier with the shape upside down.
        EXPECT_EQ (lfo.shapePoints[1].pitch < 0.0, c.startAtPeak);
    }
}

TEST (LFODetect, EvenAccelerationGivesATwoPointSpeedEnvelope)
{
    auto note = vibratoTake (10, 0.5, false, 0.0, [] (double u) { return 0.6 * u + 0.4 * u * u; });
    ASSERT_EQ (LFODetect::run (note, LFODetect::Options::standard(), nullptr), 1);
    const auto& speed = note.pitchLfos.front().speedPoints;
    ASSERT_EQ (speed.size(), 2u);
    EXPECT_LT (speed[0].pitch, speed[1].pitch);
}

TEST (LFODetect, RefusalsAreExplainedByTheStats)
{
    {
        SCOPED_TRACE ("two cycles are too few");
        auto note = vibratoTake (2, 0.5);
        LFODetect::Stats stats;
        EXPECT_EQ (LFODetect::run (note, LFODetect::Options::standard(), &stats), 0);
        EXPECT_LT (stats.extremaCount, 7);
        EXPECT_TRUE (note.pitchLfos.empty());
    }
    {
        SCOPED_TRACE ("a swing below the minimum finds no extrema");
        auto note = vibratoTake (8, 0.025);
        LFODetect::Stats stats;
        EXPECT_EQ (LFODetect::run (note, LFODetect::Options::standard(), &stats), 0);
        EXPECT_EQ (stats.extremaCount, 0);
    }
    {
        SCOPED_TRACE ("the strict row wants deeper vibrato");
        auto note = vibratoTake (8, 0.08);
        LFODetect::Stats stats;
        EXPECT_EQ (LFODetect::run (note, LFODetect::Options::strict(), &stats), 0);
        EXPECT_EQ (LFODetect::run (note, LFODetect::Options::standard(), nullptr), 1);
    }
    {
        SCOPED_TRACE ("a wave the shapes cannot follow is tried and refused");
        // A train of narrow pulses: steady and deep enough to be a candidate, but no shape fits it.
        auto note = rawNote (sampled (800, [] (double t) {
            const double s = std::sin (2.0 * M_PI * 8.0 * t);
            return s > 0.0 ? 0.6 * std::pow (s, 20) : 0.0;
        }));
        LFODetect::Stats stats;
        EXPECT_EQ (LFODetect::run (note, LFODetect::Options::standard(), &stats), 0);
        EXPECT_GT (stats.candidateCount, 0);
        EXPECT_GT (stats.bestError, stats.bestTolerance);
        EXPECT_TRUE (note.pitchLfos.empty());
    }
}

TEST (LFODetect, MergeReplacesOnlySelectedRanges)
{
    const auto points = sampled (10, [] (double t) { return t; });
    LFODetect::Candidate a, b;
    a.firstIndex = 2;
    a.lastIndex = 4;
    a.centreLine = { pp (0.22, 9) };
    b.firstIndex = 6;
    b.lastIndex = 7;
    b.centreLine = { pp (0.7, 8), pp (0.75, 8) };
    const auto merged = voice::mergeCandidatePoints (points, { a, b }, { true, false });
    ASSERT_EQ (merged.size(), 8u);
    EXPECT_EQ (merged[2].pitch, 9.0);
    EXPECT_EQ (merged[3].time, points[5].time);
}

TEST (LFODetect, ACapturedVibratoNeverSwingsWiderThanTheTake)
{
    // -d cos over whole, three-quarter and half cycles: the take ends at a trough, mid-swing and a
    // peak. The note must play the take; before, the centre line bent toward the last raw point and
    // the LFO added its own swing on top (up to twice the depth at the end).
    struct Case
    {
        const char* name;
        double cycles, depth;
    };
    const Case cases[] = { { "ends at a trough, half a semitone", 8.0, 0.5 }, { "ends at a trough, a semitone", 8.0, 1.0 },
                           { "ends mid-swing", 7.75, 0.5 }, { "ends at a peak", 7.5, 1.0 }, { "a quarter tone", 8.0, 0.25 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = vibratoTake (c.cycles, c.depth);
        const auto original = note;
        ASSERT_EQ (LFODetect::run (note, LFODetect::Options::standard(), nullptr), 1);
        double worst = 0.0;
        for (const auto& p : original.pitchPoints)
            worst = std::max (worst, std::abs (note.pitchAtNormalized (p.time) - p.pitch));
        EXPECT_LT (worst, 0.45 * c.depth);
        EXPECT_LE (std::abs (note.pitchAtNormalized (1.0)), c.depth * 1.05);
    }
}

TEST (LFODetect, ATakeThatStartsMidRiseHasNoFalseFirstCrossing)
{
    // A steady sine from 0 rising: its first point is not a trough. The capture keeps one steady
    // speed (no envelope) and its centre line starts on the centre, not at the crossing a false
    // first trough would make (t = 0.0104 for 8 cycles).
    auto note = rawNote (sampled (800, [] (double t) { return 0.5 * std::sin (2.0 * M_PI * 8.0 * t); }));
    ASSERT_EQ (LFODetect::run (note, LFODetect::Options::standard(), nullptr), 1);
    const auto& lfo = note.pitchLfos.front();
    EXPECT_TRUE (lfo.speedPoints.empty());
    EXPECT_GT (std::abs (lfo.startTime - 0.0104), 0.005);
    EXPECT_GT (lfo.cycles, 7.0);
}

TEST (LFODetect, AHalfCycleWithoutACrossingAddsNoneAtTheStart)
{
    // Points that read as no number (a damaged curve) break the first rise, so it has no mid
    // crossing. The rest of the vibrato is still captured, from a later crossing; the missing one
    // once counted as a crossing at the note's start, which made the capture fail.
    auto note = vibratoTake (8, 0.5);
    for (int i = 21; i <= 29; ++i)
        note.pitchPoints[(size_t) i].pitch = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ (LFODetect::run (note, LFODetect::Options::standard(), nullptr), 1);
    EXPECT_GT (note.pitchLfos.front().startTime, 0.1);
    for (size_t i = 1; i < note.pitchPoints.size(); ++i)
        EXPECT_LE (note.pitchPoints[i - 1].time, note.pitchPoints[i].time);
}
