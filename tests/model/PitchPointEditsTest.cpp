/*
 * Edits the pitch curve of one note in a NoteSequence and checks the points together with what
 * depends on them: LFO anchors, the chop range, the note's edges and its note number. A test loads
 * a curve through the fixture, edits it by note id and reads the note back. Point times are
 * fractions of the note's length, so removing an end point changes the note's start or length in
 * beats. Where an edit should not be announced, the sequence's version is compared before and
 * after.
 */
#include "model/NoteSequence.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
// Anchors are indexes into the note's pitchPoints, -1 meaning none. The times are not derived from
// them, so a caller passes times that agree with the anchored points.
PitchLfo anchoredLfo (int startAnchor, int endAnchor, double start, double end)
{
    PitchLfo lfo;
    lfo.startAnchor = startAnchor;
    lfo.endAnchor = endAnchor;
    lfo.startTime = start;
    lfo.endTime = end;
    return lfo;
}

struct PitchEdits : ::testing::Test
{
    NoteSequence seq;
    int id = 0;

    void SetUp() override { id = seq.createNote (60, 8.0, 4.0); }
    // Returns a copy: a note fetched before an edit does not show that edit and has to be fetched
    // again.
    NoteData note() const { return *seq.findNote (id); }

    void setNote (std::vector<PitchPoint> points, std::vector<PitchLfo> lfos = {})
    {
        auto n = note();
        n.pitchPoints = std::move (points);
        n.pitchLfos = std::move (lfos);
        seq.replaceNote (id, n);
    }

    /** Chop on, its range from `start` to `end` anchored to the points at those indexes. */
    void chopOnPoints (int startAnchor, int endAnchor, double start, double end)
    {
        auto n = note();
        n.chopOn = true;
        n.chop.rangeStartAnchor = startAnchor;
        n.chop.rangeEndAnchor = endAnchor;
        n.chop.rangeStart = start;
        n.chop.rangeEnd = end;
        seq.replaceNote (id, n);
    }
};
} // namespace

TEST_F (PitchEdits, InsertShiftsAnchors)
{
    setNote ({ pp (0, 0), pp (0.2, 0), pp (0.4, 0), pp (0.6, 0) }, { anchoredLfo (2, 3, 0.4, 0.6) });
    EXPECT_EQ (seq.insertPitchPoint (id, 0.2, 5.0), 1); // before the point of equal time
    const auto n = note();
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].pitch, 5.0);
    // The LFO stood on indexes 2 and 3. The new point at index 1 pushes those points up by one, so
    // the anchors follow to 3 and 4.
    EXPECT_EQ (n.pitchLfos[0].startAnchor, 3);
    EXPECT_EQ (n.pitchLfos[0].endAnchor, 4);
    EXPECT_EQ (seq.insertPitchPoint (999, 0.1, 0.0), -1);
}

TEST_F (PitchEdits, MoveReordersAndKeepsAnchorsOnTheMovedPoint)
{
    setNote ({ pp (0, 0), pp (0.3, 1), pp (0.6, 2) }, { anchoredLfo (1, 2, 0.3, 0.6) });
    EXPECT_EQ (seq.movePitchPoint (id, 1, 0.8, 1.0), 2);
    const auto n = note();
    EXPECT_EQ (n.pitchLfos[0].startAnchor, 2);
    EXPECT_DOUBLE_EQ (n.pitchPoints[(size_t) n.pitchLfos[0].startAnchor].time, 0.8);
    // Time 1.3 is clamped to the note's end at 1.0, which is still past the point at 0.8, so the
    // point ends up last.
    EXPECT_EQ (seq.movePitchPoint (id, 0, 1.3, 0.0), 2);
    EXPECT_DOUBLE_EQ (note().pitchPoints[2].time, 1.0);
    EXPECT_EQ (seq.movePitchPoint (id, -1, 0.5, 0.0), -1);
}

TEST_F (PitchEdits, RemovingEndPointsMovesTheNoteEdges)
{
    // The note is 8..12; removing the last point of a curve whose new last point lies at 0.5.
    setNote ({ pp (0, 0), pp (0.25, 1), pp (0.5, 2), pp (1.0, 3) });
    seq.removePitchPoint (id, 3);
    auto n = note();
    // The curve now ends at 0.5 of 4 beats, so the note shrinks to 2. Times are divided by 0.5 to
    // keep the remaining points on their beats: 0.25 becomes 0.5.
    EXPECT_DOUBLE_EQ (n.lengthBeats, 2.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints.back().time, 1.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 0.5);

    setNote ({ pp (0, 0), pp (0.25, 1), pp (1.0, 3) });
    // setNote changes only the points and LFOs, so the shortened length of 2 beats has to be put
    // back to 4 first.
    seq.setNoteLengthStretched (id, 4.0);
    seq.removePitchPoint (id, 0);
    n = note();
    // The new first point lies at 0.25 of 4 beats: the start moves from 8 to 9 and the length
    // drops to 3, leaving the end at beat 12.
    EXPECT_DOUBLE_EQ (n.startBeat, 9.0);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 3.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints.front().time, 0.0);
}

TEST_F (PitchEdits, RemovingAnAnchoredPointRemovesTheLfoAndCollapsesChop)
{
    setNote ({ pp (0, 0), pp (0.3, 0), pp (0.6, 0), pp (0.8, 0), pp (1, 0) },
             { anchoredLfo (1, 2, 0.3, 0.6), anchoredLfo (3, 4, 0.8, 1.0) });
    chopOnPoints (1, 2, 0.3, 0.6);

    seq.removePitchPoint (id, 2);
    auto n = note();
    // The first LFO ended on the removed point and goes with it. The second stood on 3 and 4, so
    // its anchors drop by one.
    ASSERT_EQ (n.pitchLfos.size(), 1u);
    EXPECT_EQ (n.pitchLfos[0].startAnchor, 2);
    EXPECT_EQ (n.pitchLfos[0].endAnchor, 3);
    EXPECT_FALSE (n.chopOn); // end anchor moved onto the start anchor
    EXPECT_EQ (n.chop.rangeStartAnchor, -1);
}

TEST_F (PitchEdits, NormalizeCurveEnds)
{
    setNote ({});
    seq.normalizePitchCurveEnds (id);
    auto n = note();
    ASSERT_EQ (n.pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 1.0);
    EXPECT_TRUE (n.pitchPoints[1].original);

    setNote ({ pp (0, 0), pp (1.0, 2) });
    const auto v = seq.version();
    seq.normalizePitchCurveEnds (id);
    EXPECT_EQ (seq.version(), v);

    setNote ({ pp (0.3, 2), pp (0.5, 3), pp (0.6, 9, true) });
    seq.normalizePitchCurveEnds (id);
    n = note();
    // The points at 0.3 and 0.5 gain new ends at 0 and 1. The closing pitch comes from the last
    // ordinary point, 3, not from the flagged one's 9.
    ASSERT_EQ (n.pitchPoints.size(), 4u);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].time, 0.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[3].pitch, 3.0);
    EXPECT_TRUE (n.pitchPoints[3].original);
}

TEST_F (PitchEdits, SettersAndBrokenFlag)
{
    setNote ({ pp (0, 0), pp (1, 0, true) });
    seq.setPitchPointValue (id, 1, 4.0);
    EXPECT_FALSE (note().pitchPoints[1].original);
    seq.setPitchPointHandles (id, 0, -0.1, 1, 0.2, 2);
    EXPECT_DOUBLE_EQ (note().pitchPoints[0].handleOutY, 2.0);

    // The broken flag is stored without advancing the version, so comparing versions does not
    // reveal this edit.
    const auto v = seq.version();
    seq.setPitchPointBroken (id, 0, true);
    EXPECT_EQ (seq.version(), v);
    EXPECT_TRUE (note().pitchPoints[0].broken);

    seq.clearPitchPointHandles (id, 0);
    EXPECT_DOUBLE_EQ (note().pitchPoints[0].handleOutY, 0.0);
    EXPECT_FALSE (note().pitchPoints[0].broken);

    seq.setPitchPointHandle (id, 1, true, -0.3, 1.5);
    EXPECT_DOUBLE_EQ (note().pitchPoints[1].handleInY, 1.5);
    EXPECT_DOUBLE_EQ (note().pitchPoints[1].handleOutY, 0.0);
    seq.transposePitchCurve (id, 2.0);
    EXPECT_DOUBLE_EQ (note().pitchPoints[1].pitch, 6.0);
}

TEST_F (PitchEdits, Rebase)
{
    setNote ({ pp (0, 2.4), pp (1, 3.0) });
    // 2.4 rounds to 2, so the note goes from 60 to 62 and the curve keeps 0.4; the sounding pitch
    // stays 62.4.
    EXPECT_TRUE (seq.rebasePitchToCurveStart (id));
    EXPECT_EQ (note().noteNumber, 62);
    EXPECT_NEAR (note().pitchPoints[0].pitch, 0.4, 1e-12);

    seq.moveNote (id, 126, 8.0);
    setNote ({ pp (0, 2.6), pp (1, 0) });
    EXPECT_EQ (note().noteNumber, 126);
    // 2.6 rounds to 3, and 126 + 3 = 129 is above the highest MIDI note, 127, so the rebase is
    // refused.
    EXPECT_FALSE (seq.rebasePitchToCurveStart (id));

    setNote ({ pp (0, 3), pp (1, 3) });
    // This variant clamps instead: 126 + 3 stops at 127, so the curve drops by only 1 semitone.
    seq.rebasePitchToFirstPoint (id);
    EXPECT_EQ (note().noteNumber, 127);
    EXPECT_DOUBLE_EQ (note().pitchPoints[0].pitch, 2.0); // shifted by the applied difference
}

TEST_F (PitchEdits, RebaseRoundsExactHalvesAwayFromZero)
{
    struct Case { double start; int noteNumber; double leftOver; };
    // Rounding halves to even would give 62 for 2.5 and 60 for 0.5, so these starts tell the two
    // rules apart.
    const Case cases[] = { { 2.5, 63, -0.5 }, { -2.5, 57, 0.5 }, { 0.5, 61, -0.5 }, { -0.5, 59, 0.5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        seq.moveNote (id, 60, 8.0);
        setNote ({ pp (0, c.start), pp (1, c.start) });
        EXPECT_TRUE (seq.rebasePitchToCurveStart (id));
        EXPECT_EQ (note().noteNumber, c.noteNumber);
        EXPECT_DOUBLE_EQ (note().pitchPoints[0].pitch, c.leftOver);

        seq.moveNote (id, 60, 8.0);
        setNote ({ pp (0, c.start), pp (1, c.start) });
        seq.rebasePitchToFirstPoint (id);
        EXPECT_EQ (note().noteNumber, c.noteNumber);
    }
}

TEST_F (PitchEdits, AnchoredLfoFollowsItsPointsInTimeAndValue)
{
    auto lfo = anchoredLfo (1, 2, 0.2, 0.8);
    lfo.generatedPoints = { pp (0.2, 0), pp (0.5, 0), pp (0.8, 0) };
    setNote ({ pp (0, 0), pp (0.2, 0), pp (0.8, 0), pp (1, 0) }, { lfo });

    seq.movePitchPoint (id, 2, 0.8, 1.0); // raise the end point by a semitone
    const auto n = note();
    const auto& g = n.pitchLfos[0].generatedPoints;
    EXPECT_NEAR (g[0].pitch, 0.0, 1e-12);
    // Time 0.5 is halfway between the anchors at 0.2 and 0.8, so this point takes half of the
    // semitone.
    EXPECT_NEAR (g[1].pitch, 0.5, 1e-12);
    EXPECT_NEAR (g[2].pitch, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ (n.pitchLfos[0].endPitch, 1.0);
}

TEST_F (PitchEdits, ReanchorFindsPointsWithinTheRadius)
{
    NoteData n;
    n.pitchPoints = { pp (0, 0), pp (0.515, 0), pp (1, 0) };
    // 0.5 is 0.015 from the point at 0.515, and 0.99 is 0.01 from the point at 1; both are near
    // enough.
    n.pitchLfos = { anchoredLfo (-1, -1, 0.5, 0.99) };
    n.reanchorLfos();
    EXPECT_EQ (n.pitchLfos[0].startAnchor, 1);
    EXPECT_EQ (n.pitchLfos[0].endAnchor, 2);

    n.pitchPoints[1].time = 0.52; // exactly 0.02 away: too far
    n.pitchLfos = { anchoredLfo (-1, -1, 0.5, 0.9) };
    n.reanchorLfos();
    EXPECT_EQ (n.pitchLfos[0].startAnchor, -1);
}

TEST_F (PitchEdits, ANewCurveKeepsAChopRangeOnItsPointsOrAtItsTimeWhenThePointIsGone)
{
    setNote ({ pp (0, 0), pp (0.2, 0), pp (0.4, 1), pp (0.6, 0), pp (0.8, 1), pp (1, 0) });
    chopOnPoints (2, 3, 0.4, 0.6);

    // A curve of fewer points (as a clean-up leaves): the range's start point survives at another
    // index, its end point is gone.
    seq.setPitchPoints (id, { pp (0, 0), pp (0.4, 1), pp (0.7, 0.5), pp (1, 0) });
    auto n = note();
    ASSERT_TRUE (n.chopOn);
    // The point at 0.4 with pitch 1 is recognised in the new curve, so its anchor goes from 2 to
    // 1.
    EXPECT_EQ (n.chop.rangeStartAnchor, 1);
    EXPECT_DOUBLE_EQ (n.chop.rangeStart, 0.4);
    EXPECT_EQ (n.chop.rangeEndAnchor, -1) << "index 3 is now another point";
    EXPECT_DOUBLE_EQ (n.chop.rangeEnd, 0.6) << "the range does not jump onto whichever point took the index";

    // The start point then moves, and the range with it.
    seq.movePitchPoint (id, 1, 0.3, 1.0);
    EXPECT_DOUBLE_EQ (note().chop.rangeStart, 0.3);
    EXPECT_DOUBLE_EQ (note().chop.rangeEnd, 0.6);
}

TEST_F (PitchEdits, MovingSeveralPointsIsBoundedByTheStillOnes)
{
    setNote ({ pp (0, 0), pp (0.2, 0), pp (0.4, 0), pp (0.6, 0), pp (0.8, 0) });
    seq.movePitchPoints (id, { { 1.0, 0.9, 2 }, { 2.0, 0.95, 3 } });
    auto n = note();
    // Entries hold pitch, time and index. The point at 0.8 is not being moved, so it stops both
    // others 0.001 before it, and they may share that time.
    EXPECT_DOUBLE_EQ (n.pitchPoints[2].time, 0.799);
    EXPECT_DOUBLE_EQ (n.pitchPoints[3].time, 0.799);
    EXPECT_DOUBLE_EQ (n.pitchPoints[3].pitch, 2.0);

    setNote ({ pp (0, 0), pp (0.5, 0), pp (1.0, 0, true) });
    seq.movePitchPoints (id, { { 0.0, 1.0, 1 } });
    EXPECT_DOUBLE_EQ (note().pitchPoints[1].time, 1.0); // a placeholder does not block
}

TEST_F (PitchEdits, MoveBetweenNeighbours)
{
    setNote ({ pp (0.1, 0), pp (0.5, 0), pp (0.5015, 0), pp (1, 0) });
    seq.movePitchPointBetweenNeighbours (id, 0, -0.2, 1.0);
    EXPECT_DOUBLE_EQ (note().pitchPoints[0].time, 0.0);
    seq.movePitchPointBetweenNeighbours (id, 1, 0.6, 1.0);
    // The next point at 0.5015 less a gap of 0.001 gives 0.5005, where the requested 0.6 is cut
    // off.
    EXPECT_NEAR (note().pitchPoints[1].time, 0.5005, 1e-12); // upper bound wins
}

TEST_F (PitchEdits, ClearOriginalPublishesOnlyWhenSet)
{
    setNote ({ pp (0, 0), pp (1, 0) });
    const auto v = seq.version();
    seq.clearPitchPointOriginalFlag (id, 1);
    EXPECT_EQ (seq.version(), v);
}
