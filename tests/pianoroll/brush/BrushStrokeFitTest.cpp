/*
 * Builds brush strokes as lists of beat and pitch samples and checks the steps that turn them into
 * notes. A stroke is capped while it is recorded, split where it turns back in time, reduced to
 * the points that matter, given curve handles per span, and finally returned as notes whose points
 * hold times from 0 to 1 and pitches relative to the note number. The steps are tested alone and
 * then together through brushNotesFromStroke. The tests build their own vectors and share no
 * state.
 */
#include "model/CurveEvaluation.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/brush/BrushStrokeFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pr = glimmerkey::pianoroll;

namespace
{
/** Samples every `step` beats from `from` to `to` (either way) at a pitch given by `pitchOf`. */
template <typename PitchOf>
void appendLeg (std::vector<pr::BrushSample>& stroke, double from, double to, double step, PitchOf&& pitchOf)
{
    // Rounds because the division can land just under a whole number; truncating would then lose a
    // step. A leg from 2.0 to 1.0 at 0.02 gives 50 steps. A leg needs to be at least half a step
    // long, since n is a divisor below.
    const int n = (int) std::round (std::abs (to - from) / step);
    // A later leg skips index 0: the stroke already ends on that beat, and adding it again would
    // double the turning sample. This expects `from` to equal the previous leg's `to`.
    for (int i = (stroke.empty() ? 0 : 1); i <= n; ++i)
    {
        // Worked out from the index instead of adding up steps, so rounding errors don't pile up
        // and the last sample lands on `to`.
        const double beat = from + (to - from) * i / n;
        stroke.push_back ({ beat, pitchOf (beat) });
    }
}

// With the pitch constant, time alone can cause a split.
double flat (double) { return 60.0; }
} // namespace

TEST (BrushStrokeSplit, RunsFollowTheStrokesDirectionInTime)
{
    const double T = 0.1;
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> legs; // from, to
        // Written low to high whatever the direction: the leg drawn from 2.0 back to 1.0 is
        // expected as 1.0 to 2.0.
        std::vector<std::pair<double, double>> runs; // expected beat ranges
    } cases[] = {
        { "one straight leg", { { 0.0, 4.0 } }, { { 0.0, 4.0 } } },
        { "zigzag of three long legs", { { 0.0, 2.0 }, { 2.0, 1.0 }, { 1.0, 3.0 } }, { { 0.0, 2.0 }, { 1.0, 2.0 }, { 1.0, 3.0 } } },
        { "a short hook at the start goes", { { 0.0, 0.2 }, { 0.2, 3.0 } }, { { 0.0, 3.0 } } },
        { "a short hook at the end goes", { { 0.0, 3.0 }, { 3.0, 2.8 } }, { { 0.0, 3.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<pr::BrushSample> stroke;
        for (const auto& [from, to] : c.legs)
            appendLeg (stroke, from, to, 0.02, flat);
        const auto runs = pr::splitBrushStroke (stroke, T);
        // Has to stop the test on a wrong count, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ (runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
        {
            // The bounds start inverted so that the first sample sets both; an empty run would
            // keep them and fail both checks.
            double lo = 1e9, hi = -1e9;
            for (const auto& s : runs[i])
            {
                lo = std::min (lo, s.beat);
                hi = std::max (hi, s.beat);
            }
            // A hook dropped at the start or end leaves its samples in the neighbouring run's range.
            EXPECT_NEAR (hi, c.runs[i].second, 0.3);
            // 0.3 is wider than the 0.2 beat hook but far less than the whole beat by which
            // neighbouring runs of the zigzag differ, so runs in the wrong order still fail.
            EXPECT_NEAR (lo, c.runs[i].first, 0.3);
        }
    }
}

TEST (BrushStrokeSplit, TheTurningSampleBelongsToBothRuns)
{
    std::vector<pr::BrushSample> stroke;
    appendLeg (stroke, 0.0, 2.0, 0.05, flat);
    appendLeg (stroke, 2.0, 0.5, 0.05, flat);
    // appendLeg put beat 2.0 in the stroke once, so finding it at the end of one run and the start
    // of the next shows that the split hands it to both.
    const auto runs = pr::splitBrushStroke (stroke, 0.1);
    ASSERT_EQ (runs.size(), 2u);
    EXPECT_DOUBLE_EQ (runs[0].back().beat, 2.0);
    EXPECT_DOUBLE_EQ (runs[1].front().beat, 2.0);
}

TEST (BrushKeepPoints, DouglasPeuckerKeepsOnlyWhatBendsBeyondTheTolerance)
{
    std::vector<pr::BrushPoint> line;
    for (int i = 0; i <= 20; ++i)
        line.push_back ({ i / 20.0, 0.0 });
    // One flag per point, sized by the caller. The count below also covers indices 0 and 20, so
    // the function must leave the two ends unmarked.
    std::vector<char> keep (line.size(), 0);
    pr::markBrushKeepPoints (line, 0, (int) line.size() - 1, 0.05, keep);
    EXPECT_EQ (std::count (keep.begin(), keep.end(), 1), 0) << "a straight line needs no inner point";

    // Index 10 now stands 2.0 above the line between the ends: beyond a tolerance of 1.0, within
    // one of 2.5.
    line[10].p = 2.0; // a spike
    std::fill (keep.begin(), keep.end(), 0);
    pr::markBrushKeepPoints (line, 0, (int) line.size() - 1, 1.0, keep);
    EXPECT_EQ (keep[10], 1);
    // Clears the mark of the previous call, so that the flag read next tells of the 2.5 tolerance
    // alone.
    std::fill (keep.begin(), keep.end(), 0);
    pr::markBrushKeepPoints (line, 0, (int) line.size() - 1, 2.5, keep);
    EXPECT_EQ (keep[10], 0) << "a bend within the tolerance is dropped";
}

TEST (BrushKeepPoints, AZigzagKeepsEveryCornerWithoutRecursion)
{
    // Every point is a corner and each split peels one point off: the classic recursion would
    // nest as deep as the zigzag is long.
    std::vector<pr::BrushPoint> points;
    // The pitch jumps between 0 and 1 at each point, far over the 0.05 tolerance. At least 1351 of
    // the 1500 flags have to be set.
    const int n = 1500;
    for (int i = 0; i < n; ++i)
        points.push_back ({ i / (double) n, (i % 2 == 0 ? 0.0 : 1.0) });
    std::vector<char> keep (points.size(), 0);
    pr::markBrushKeepPoints (points, 0, n - 1, 0.05, keep);
    EXPECT_GT (std::count (keep.begin(), keep.end(), 1), n * 9 / 10);
}

TEST (BrushNotes, AHundredThousandSampleScribbleStaysBounded)
{
    // A vertical scribble (the worst case of the point reduction) of 100,000 samples, capped as
    // the stroke records it, then fitted.
    std::vector<pr::BrushSample> stroke;
    // The beat creeps on by a millionth per sample, 0.1 beats in all, and never turns back, so the
    // scribble stays one run and gives one note.
    for (int i = 0; i < 100000; ++i)
        pr::appendBrushSample (stroke, { 2.0 + i * 1.0e-6, 60.0 + (i % 2 == 0 ? 0.0 : 2.0) });
    const auto notes = pr::brushNotesFromStroke (stroke, 0.1, 0.05, [] (double b) { return b; });
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_LE (notes[0].points.size(), pr::maxBrushFitPoints);
    EXPECT_EQ (notes[0].points.front().time, 0.0);
    EXPECT_EQ (notes[0].points.back().time, 1.0);
}

TEST (BrushSpanFit, ACurvedSpanGetsHandlesThatFitBetterThanTheLine)
{
    std::vector<pr::BrushPoint> arc;
    for (int i = 0; i <= 40; ++i)
    {
        const double t = i / 40.0;
        // Half a sine wave: about 0 at both ends and 1 at index 20, where t is 0.5.
        arc.push_back ({ t, std::sin (t * juce::MathConstants<double>::pi) });
    }
    // Four zeros mean handles of no length, so the span is the straight line between its ends and
    // the largest gap is the peak.
    const auto straight = pr::measureBrushSpanError (arc, 0, 40, 0, 0, 0, 0);
    EXPECT_NEAR (straight.error, 1.0, 0.01);
    EXPECT_EQ (straight.worst, 20);
    const auto fit = pr::fitBrushSpan (arc, 0.1, 0, 40);
    // The handles stay within the span's pitch range, so the hump is not met exactly.
    EXPECT_LT (fit.error, straight.error / 2.0);
    EXPECT_GT (fit.outY, 0.0);
    EXPECT_GE (fit.outX, 0.0);
    EXPECT_LE (fit.inX, 0.0);
    // outX minus inX adds the lengths of both handles in time. The span is 1 long, so a sum above
    // 1 would mean they overlap.
    EXPECT_LE (fit.outX - fit.inX, 1.0 + 1e-9) << "the handles never cross in time";

    // Points 3 and 4 are neighbours with nothing between them to measure. The -1 is no index, so a
    // caller must test for it before using `worst`.
    const auto none = pr::measureBrushSpanError (arc, 3, 4, 0, 0, 0, 0);
    EXPECT_EQ (none.worst, -1);
    EXPECT_EQ (none.error, 0.0);
}

TEST (BrushNotes, StrokesBecomeNotesWithFewPointsThatFollowTheStroke)
{
    // Hands the beat back unchanged, so the notes start where the strokes were drawn.
    const auto noSnap = [] (double beat) { return beat; };
    {
        SCOPED_TRACE ("a straight stroke at one pitch: one note, two flat points");
        std::vector<pr::BrushSample> stroke;
        appendLeg (stroke, 1.0, 3.0, 0.02, [] (double) { return 62.2; });
        const auto notes = pr::brushNotesFromStroke (stroke, 0.1, 0.3, noSnap);
        ASSERT_EQ (notes.size(), 1u);
        // Pitch 62.2 is stored as note 62 plus 0.2 in the points.
        EXPECT_EQ (notes[0].noteNumber, 62);
        EXPECT_DOUBLE_EQ (notes[0].startBeat, 1.0);
        EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 2.0);
        ASSERT_EQ (notes[0].points.size(), 2u);
        EXPECT_EQ (notes[0].points[0].time, 0.0);
        EXPECT_EQ (notes[0].points[1].time, 1.0);
        EXPECT_NEAR (notes[0].points[0].pitch, 0.2, 1e-9);
        EXPECT_EQ (notes[0].points[0].handleOutX, 0.0);
        EXPECT_EQ (notes[0].points[1].handleInY, 0.0);
    }
    {
        SCOPED_TRACE ("a vertical stroke: one note a quarter beat long");
        std::vector<pr::BrushSample> stroke;
        for (int i = 0; i <= 20; ++i)
            stroke.push_back ({ 2.0, 60.0 + i * 0.1 });
        // The samples share one beat. Point times are fractions of the note's length, so a length
        // of zero would leave nothing to divide by.
        const auto notes = pr::brushNotesFromStroke (stroke, 0.1, 0.3, noSnap);
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 0.25);
    }
    {
        SCOPED_TRACE ("a wavy stroke: its curve stays within the tolerance of what was drawn");
        std::vector<pr::BrushSample> stroke;
        const auto wave = [] (double beat) { return 64.0 + 1.5 * std::sin (beat * 3.0); };
        appendLeg (stroke, 0.0, 4.0, 0.01, wave);
        const double simplify = 0.1;
        const auto notes = pr::brushNotesFromStroke (stroke, 0.1, simplify, noSnap);
        ASSERT_EQ (notes.size(), 1u);
        const auto& n = notes[0];
        EXPECT_LT (n.points.size(), 40u) << "far fewer points than the 400 samples";
        for (const auto& s : stroke)
        {
            // Turns the sample's beat into the note's own time: beat 1 of a four-beat note
            // starting at 0 is 0.25.
            const double t = (s.beat - n.startBeat) / n.lengthBeats;
            EXPECT_NEAR (glimmerkey::model::evaluatePitchCurve (n.points, t) + n.noteNumber, s.pitch, 3.0 * simplify) << s.beat;
        }
    }
    {
        SCOPED_TRACE ("snapping moves only the first note's start");
        std::vector<pr::BrushSample> stroke;
        // The snap function answers 1.0 for any beat. If it were used on the second note too, that
        // note would start at 1.0 and not at 1.3, the low end of the backward leg.
        appendLeg (stroke, 1.1, 3.0, 0.02, flat);
        appendLeg (stroke, 3.0, 1.3, 0.02, flat);
        const auto notes = pr::brushNotesFromStroke (stroke, 0.1, 0.3, [] (double) { return 1.0; });
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_DOUBLE_EQ (notes[0].startBeat, 1.0);
        EXPECT_NEAR (notes[1].startBeat, 1.3, 1e-9);
    }
    EXPECT_TRUE (pr::brushNotesFromStroke ({ { 1.0, 60.0 } }, 0.1, 0.3, noSnap).empty()) << "one sample makes nothing";
}

TEST (BrushStrokeCap, AnEndlessStrokeStaysBoundedAndKeepsItsEnds)
{
    std::vector<pr::BrushSample> stroke;
    for (int i = 0; i < 100000; ++i)
        pr::appendBrushSample (stroke, { i * 0.02, 60.0 + std::sin (i * 0.01) });
    EXPECT_LE (stroke.size(), pr::maxBrushStrokeSamples);
    EXPECT_DOUBLE_EQ (stroke.front().beat, 0.0);
    // The newest sample has to survive thinning as well as the first, or the stroke would end
    // short of the pointer.
    EXPECT_DOUBLE_EQ (stroke.back().beat, 99999 * 0.02);
    for (size_t i = 1; i < stroke.size(); ++i)
        ASSERT_LT (stroke[i - 1].beat, stroke[i].beat) << "thinning keeps the order";
}
