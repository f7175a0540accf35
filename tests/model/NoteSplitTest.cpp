/*
 * Checks that editing a pitch curve or cutting a note in two leaves what is heard unchanged. The
 * curve tests insert, rotate and cut on bare point lists, then compare evaluated pitches with the
 * untouched original. The split tests work either through a NoteSequence, where ids, order and
 * version count, or on a lone NoteData, where curves, chop range and LFOs are rescaled to each
 * half's own 0 to 1 time.
 */
#include "model/CurveEvaluation.h"
#include "model/CurvePointInsertion.h"
#include "model/NoteSequence.h"
#include "model/NoteSplit.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
// Both ends carry a handle, so tests using this segment exercise the curved case and not plain
// interpolation.
std::vector<PitchPoint> curvedSegment()
{
    auto a = pp (0.0, 0.0);
    auto b = pp (1.0, 6.0);
    a.handleOutX = 0.4;
    a.handleOutY = 5.0;
    b.handleInX = -0.2;
    b.handleInY = 1.0;
    return { a, b };
}
} // namespace

TEST (CurvePointInsertion, KeepsTheShapeOfACurvedSegment)
{
    // insertCurvePoint changes the list it is given, so the untouched copy serves as the
    // reference.
    const auto original = curvedSegment();
    auto points = original;
    const int index = insertCurvePoint (points, 0.3);
    ASSERT_EQ (index, 1);
    ASSERT_EQ (points.size(), 3u);
    // The 21 samples lie 0.05 apart and fall on both sides of the new point at 0.3, so both new
    // segments are compared.
    for (int i = 0; i <= 20; ++i)
    {
        const double x = i / 20.0;
        EXPECT_NEAR (evaluatePitchCurve (points, x), evaluatePitchCurve (original, x), 2e-3) << "x = " << x;
    }
}

TEST (CurvePointInsertion, Cases)
{
    // The calls share this list, so their order matters: the insertion at 0.25 comes last because
    // it shifts the later indices.
    std::vector<PitchPoint> straight { pp (0, 0), pp (0.5, 2), pp (1, 2) };
    EXPECT_EQ (insertCurvePoint (straight, 0.5), 1);          // an existing point
    EXPECT_EQ (insertCurvePoint (straight, 1.0), 2);
    EXPECT_EQ (insertCurvePoint (straight, 1.5), -1);         // outside
    EXPECT_EQ (insertCurvePoint (straight, 0.25), 1);         // straight segment: interpolated
    // Halfway from pitch 0 at time 0 to pitch 2 at time 0.5 gives 1.0.
    EXPECT_DOUBLE_EQ (straight[1].pitch, 1.0);
    EXPECT_DOUBLE_EQ (straight[1].handleOutX, 0.0);
    std::vector<PitchPoint> single { pp (0.5, 1) };
    EXPECT_EQ (insertCurvePoint (single, 0.2), -1);
}

TEST (CurvePointInsertion, RotateCycleCurve)
{
    const std::vector<PitchPoint> cycle { pp (0, 0), pp (0.25, 1), pp (0.75, -1), pp (1, 0) };
    // The point at 0.25 becomes the start, and its pitch is repeated at time 1 to close the cycle.
    const auto rotated = rotateCycleCurve (cycle, 0.25);
    EXPECT_DOUBLE_EQ (rotated.front().time, 0.0);
    EXPECT_DOUBLE_EQ (rotated.front().pitch, 1.0);
    EXPECT_DOUBLE_EQ (rotated.back().time, 1.0);
    EXPECT_DOUBLE_EQ (rotated.back().pitch, 1.0);
    // The old point at 0.75 now sits at 0.75 - 0.25 = 0.5.
    EXPECT_NEAR (evaluatePitchCurve (rotated, 0.5), -1.0, 1e-9);
    // A tiny shift must not add a near-duplicate point.
    EXPECT_EQ (rotateCycleCurve (cycle, 0.00005).size(), cycle.size());

    // On a line from 0 to 4 the cut ends fall at 0.25 * 4 = 1 and 0.75 * 4 = 3.
    const auto cut = cutCurveRange ({ pp (0, 0), pp (1, 4) }, 0.25, 0.75);
    ASSERT_EQ (cut.size(), 2u);
    EXPECT_DOUBLE_EQ (cut[0].pitch, 1.0);
    EXPECT_DOUBLE_EQ (cut[1].pitch, 3.0);
}

TEST (NoteSplit, RefusedNearTheEnds)
{
    NoteSequence seq;
    const int id = seq.createNote (60, 4.0, 2.0);
    const auto v = seq.version();
    // The note spans beats 4 to 6: the first two cuts are 0.005 inside an end, the others lie
    // outside it.
    for (double beat : { 4.005, 5.995, 3.0, 7.0 })
    {
        const auto result = seq.splitNote (id, beat);
        EXPECT_EQ (result.leftId, -1);
        EXPECT_EQ (result.rightId, -1);
    }
    // A refused split must not publish either.
    EXPECT_EQ (seq.version(), v);
    EXPECT_EQ (seq.splitNote (99, 5.0).leftId, -1);
}

TEST (NoteSplit, HalvesGetTheNextIdsAndGoLast)
{
    NoteSequence seq;
    const int id = seq.createNote (60, 4.0, 2.0);
    seq.createNote (62, 0.0, 1.0);
    seq.ensureGroupId (id);
    const auto result = seq.splitNote (id, 5.0);
    EXPECT_EQ (result.leftId, 3);
    EXPECT_EQ (result.rightId, 4);
    const auto notes = seq.copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    // The split note is gone, so the other note moves up to index 0 and the halves follow it.
    EXPECT_EQ (notes[0].noteNumber, 62);
    EXPECT_DOUBLE_EQ (notes[1].startBeat, 4.0);
    EXPECT_DOUBLE_EQ (notes[1].lengthBeats, 1.0);
    EXPECT_DOUBLE_EQ (notes[2].startBeat, 5.0);
    // The group given to the note before the split is not passed on to its halves.
    EXPECT_EQ (notes[1].groupId, 0);
    EXPECT_EQ (notes[2].groupId, 0);
}

TEST (NoteSplit, PitchCurveIsDividedAtTheCut)
{
    NoteData n;
    // The point at 0.5004 lies so close to the cut that keeping it would put a jump to 9 right at
    // the start of the right half.
    n.pitchPoints = { pp (0, 0), pp (0.5, 2), pp (0.5004, 9), pp (1, 0) };
    const auto [left, right] = splitNoteData (n, 0.5);
    ASSERT_EQ (left.pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (left.pitchPoints.back().time, 1.0);
    EXPECT_DOUBLE_EQ (left.pitchPoints.back().pitch, 2.0);
    ASSERT_EQ (right.pitchPoints.size(), 2u); // the point at 0.5004 is dropped
    EXPECT_DOUBLE_EQ (right.pitchPoints.front().time, 0.0);
    EXPECT_DOUBLE_EQ (right.pitchPoints.front().pitch, 2.0);
    EXPECT_TRUE (left.pressurePoints.empty());
    EXPECT_TRUE (right.pressurePoints.empty());

    NoteData plain;
    const auto halves = splitNoteData (plain, 0.3);
    EXPECT_TRUE (halves.first.pitchPoints.empty());
}

TEST (NoteSplit, CurvedSegmentsKeepTheirShape)
{
    NoteData n;
    n.lengthBeats = 1.0;
    n.pitchPoints = curvedSegment();
    // Time t in the left half is t * 0.4 in the whole note, and in the right half 0.4 + t * 0.6.
    const double c = 0.4;
    const auto [left, right] = splitNoteData (n, c);
    for (int i = 0; i <= 10; ++i)
    {
        const double t = i / 10.0;
        EXPECT_NEAR (evaluatePitchCurve (left.pitchPoints, t), evaluatePitchCurve (n.pitchPoints, t * c), 2e-3);
        EXPECT_NEAR (evaluatePitchCurve (right.pitchPoints, t), evaluatePitchCurve (n.pitchPoints, c + t * (1 - c)), 2e-3);
    }
}

TEST (NoteSplit, ChopRangeGoesToOneSide)
{
    struct Case
    {
        double rs, re;
        bool leftOn, rightOn;
        double start, end;
    };
    // Ranges are rescaled to the half: 0.2 / 0.5 = 0.4 and (0.6 - 0.5) / 0.5 = 0.2. The last range
    // straddles the cut and stays left, where it starts, clipped to 1.0, although more of it lies
    // on the right.
    const Case cases[] = {
        { 0.2, 0.4, true, false, 0.4, 0.8 },
        { 0.6, 0.9, false, true, 0.2, 0.8 },
        { 0.2, 0.9, true, false, 0.4, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rs);
        NoteData n;
        n.chopOn = true;
        n.chop.rangeStart = c.rs;
        n.chop.rangeEnd = c.re;
        const auto [left, right] = splitNoteData (n, 0.5);
        EXPECT_EQ (left.chopOn, c.leftOn);
        EXPECT_EQ (right.chopOn, c.rightOn);
        const auto& chopped = c.leftOn ? left : right;
        EXPECT_NEAR (chopped.chop.rangeStart, c.start, 1e-12);
        EXPECT_NEAR (chopped.chop.rangeEnd, c.end, 1e-12);
    }
}

TEST (NoteSplit, LfosAreDividedOrDropped)
{
    NoteData n;
    PitchLfo lfo;
    lfo.startTime = 0.4;
    lfo.endTime = 0.6;
    lfo.cycles = 2.0;
    // This one starts at the cut and is only 0.0000005 wide, so neither half keeps it.
    PitchLfo thin;
    thin.startTime = 0.5;
    thin.endTime = 0.5000005;
    n.pitchLfos = { lfo, thin };
    const auto [left, right] = splitNoteData (n, 0.5);
    ASSERT_EQ (left.pitchLfos.size(), 1u);
    ASSERT_EQ (right.pitchLfos.size(), 1u);
    EXPECT_NEAR (left.pitchLfos[0].cycles, 1.0, 1e-9);
    EXPECT_NEAR (right.pitchLfos[0].cycles, 1.0, 1e-9);
    // The start 0.4 / 0.5 becomes 0.8, and on the right the end (0.6 - 0.5) / 0.5 becomes 0.2; the
    // two cycles are shared evenly.
    EXPECT_NEAR (left.pitchLfos[0].startTime, 0.8, 1e-12);
    EXPECT_DOUBLE_EQ (left.pitchLfos[0].endTime, 1.0);
    EXPECT_NEAR (right.pitchLfos[0].endTime, 0.2, 1e-12);
    EXPECT_TRUE (left.pitchLfos[0].keepEnd);
}
