/*
 * Checks the edits a sequence offers for a note's pitch and expression LFOs, its expression curves
 * and its chop settings. A test builds a note, calls one edit by note id, then fetches a new copy
 * of the note to see the effect. Two themes run through the cases: LFO anchors are point indices
 * that must follow when points come and go, and the version number must stand still when an edit
 * finds nothing to do.
 */
#include "model/NoteSequence.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
PitchLfo lfoOver (double start, double end)
{
    PitchLfo lfo;
    lfo.startTime = start;
    lfo.endTime = end;
    return lfo;
}

ExpressionLfo expressionLfo (int type, double start, double end, int startAnchor = -1, int endAnchor = -1)
{
    ExpressionLfo lfo;
    lfo.type = type;
    lfo.startTime = start;
    lfo.endTime = end;
    lfo.startAnchor = startAnchor;
    lfo.endAnchor = endAnchor;
    return lfo;
}

// Starts each test with one four-beat note. note() returns a copy, so changes to it reach the
// sequence only through replaceNote, and it needs an id that exists because the result is
// dereferenced unchecked.
struct LfoEdits : ::testing::Test
{
    NoteSequence seq;
    int id = 0;
    void SetUp() override { id = seq.createNote (60, 0.0, 4.0); }
    NoteData note() const { return *seq.findNote (id); }
};
} // namespace

TEST_F (LfoEdits, AddingReplacesOverlappingLfos)
{
    // 0.5 to 0.9 overlaps 0.4 to 0.8 and replaces it, while 0.0 to 0.2 overlaps nothing. The later
    // 0.2 to 0.5 merely touches both neighbours, so three LFOs remain, in the order they were
    // added and not by time.
    for (auto range : { std::pair (0.4, 0.8), std::pair (0.5, 0.9), std::pair (0.0, 0.2) })
        seq.addPitchLfo (id, lfoOver (range.first, range.second));
    seq.addPitchLfo (id, lfoOver (0.2, 0.5));
    const auto n = note();
    ASSERT_EQ (n.pitchLfos.size(), 3u);
    EXPECT_DOUBLE_EQ (n.pitchLfos[0].startTime, 0.5);
    EXPECT_DOUBLE_EQ (n.pitchLfos[1].startTime, 0.0);
    EXPECT_DOUBLE_EQ (n.pitchLfos[2].startTime, 0.2);

    // These two overlap in time but differ in type, so both stay.
    seq.addExpressionLfo (id, expressionLfo (0, 0.3, 0.6));
    seq.addExpressionLfo (id, expressionLfo (1, 0.0, 1.0));
    EXPECT_EQ (note().expressionLfos.size(), 2u);

    const auto v = seq.version();
    // An index past the end changes nothing and publishes nothing.
    seq.removePitchLfo (id, 5);
    EXPECT_EQ (seq.version(), v);
    seq.removePitchLfo (id, 0);
    EXPECT_EQ (note().pitchLfos.size(), 2u);
}

TEST_F (LfoEdits, BakeReplacesTheRangeWithGeneratedPoints)
{
    auto n = note();
    // Baking 0.25 to 0.75 removes the points at 0.25 and 0.5, the one on the range's start
    // included, and puts the three generated ones in their place: 0, 0.3, 0.5, 0.7 and 1.0.
    n.pitchPoints = { pp (0, 0), pp (0.25, 1), pp (0.5, 2), pp (1.0, 3) };
    auto lfo = lfoOver (0.25, 0.75);
    lfo.generatedPoints = { pp (0.3, 5), pp (0.5, -5), pp (0.7, 5) };
    auto other = lfoOver (0.9, 1.0);
    other.startAnchor = 3;
    other.endAnchor = 3;
    n.pitchLfos = { lfo, other };
    seq.replaceNote (id, n);

    seq.bakePitchLfo (id, 0);
    n = note();
    ASSERT_EQ (n.pitchPoints.size(), 5u);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].time, 0.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 0.3);
    EXPECT_DOUBLE_EQ (n.pitchPoints[4].time, 1.0);
    ASSERT_EQ (n.pitchLfos.size(), 1u);
    EXPECT_EQ (n.pitchLfos[0].endAnchor, 4); // the point at 1.0 moved to index 4

    n.pitchLfos = { lfoOver (0.1, 0.2) };
    seq.replaceNote (id, n);
    seq.bakePitchLfo (id, 0); // no generated points: only removed
    EXPECT_TRUE (note().pitchLfos.empty());
    EXPECT_EQ (note().pitchPoints.size(), 5u);
}

TEST_F (LfoEdits, LfoValueSetters)
{
    seq.addPitchLfo (id, lfoOver (0, 1));
    seq.setPitchLfoCycles (id, 0, -3.0);
    seq.setPitchLfoDepth (id, 0, 7.0);
    seq.setPitchLfoSpeedEnvelope (id, 0, { pp (0, 1) });
    seq.setPitchLfoPoints (id, 0, { pp (0.5, 1), pp (0.1, 2) });
    const auto lfo = note().pitchLfos[0];
    EXPECT_DOUBLE_EQ (lfo.cycles, -3.0);
    EXPECT_DOUBLE_EQ (lfo.depth, 7.0);
    EXPECT_EQ (lfo.speedPoints.size(), 1u);
    EXPECT_DOUBLE_EQ (lfo.generatedPoints[0].time, 0.5); // stored as given
}

TEST_F (LfoEdits, ExpressionCurveSetters)
{
    // Unlike LFO points, expression points are sorted by time when set.
    seq.setPressurePoints (id, { ap (0.7, 0.1), ap (0.2, 0.9) });
    auto n = note();
    EXPECT_DOUBLE_EQ (n.pressurePoints[0].time, 0.2);
    EXPECT_TRUE (n.pressureEdited);
    // An empty list is accepted and still marks the curve as edited.
    seq.setPanPoints (id, {});
    EXPECT_TRUE (note().panPoints.empty());
    EXPECT_TRUE (note().panEdited);
}

TEST_F (LfoEdits, ExpressionPointEdits)
{
    seq.setPressurePoints (id, { ap (0, 0.5), ap (1, 0.5) });
    // Values are held to 0..1, so 1.7 becomes 1.0 and -0.3 below becomes 0.0.
    seq.addPressurePoint (id, 0.5, 1.7);
    EXPECT_DOUBLE_EQ (note().pressurePoints[1].value, 1.0);
    seq.addSlidePoint (id, 0.5, -0.3);
    EXPECT_DOUBLE_EQ (note().slidePoints[1].value, 0.0);
    EXPECT_TRUE (note().slideEdited);

    // An inner point stops at 0.999, short of the end point at 1.
    seq.movePressurePoint (id, 1, 2.0, 0.25);
    EXPECT_DOUBLE_EQ (note().pressurePoints[1].time, 0.999);
    EXPECT_DOUBLE_EQ (note().pressurePoints[1].value, 0.25);
}

TEST_F (LfoEdits, RemovingAnExpressionPointRenumbersItsLfos)
{
    auto n = note();
    n.pressurePoints = { ap (0, 0), ap (0.2, 0), ap (0.4, 0), ap (0.6, 0), ap (0.8, 0), ap (0.9, 0), ap (1, 0) };
    n.expressionLfos = { expressionLfo (0, 0.4, 0.8, 2, 4), expressionLfo (0, 0.6, 1.0, 3, 5), expressionLfo (1, 0.4, 0.8, 2, 4) };
    seq.replaceNote (id, n);

    // The pressure LFO anchored at 2 loses its point and goes too. The one at 3 and 5 moves down
    // to 2 and 4.
    seq.removePressurePoint (id, 2);
    n = note();
    ASSERT_EQ (n.expressionLfos.size(), 2u);
    EXPECT_EQ (n.expressionLfos[0].startAnchor, 2);
    EXPECT_EQ (n.expressionLfos[0].endAnchor, 4);
    EXPECT_EQ (n.expressionLfos[1].type, 1); // the slide LFO is untouched
    EXPECT_EQ (n.expressionLfos[1].startAnchor, 2);

    const auto v = seq.version();
    seq.shiftExpressionLfoAnchors (id, 2, 0); // no pan LFOs: nothing to publish
    EXPECT_EQ (seq.version(), v);
    // The end anchor 4 lies past index 3 and moves up to 5.
    seq.shiftExpressionLfoAnchors (id, 0, 3);
    EXPECT_EQ (note().expressionLfos[0].endAnchor, 5);
}

TEST_F (LfoEdits, ClearChopResetsSettings)
{
    auto n = note();
    n.chopOn = true;
    n.chop.slices = 9;
    n.chop.gap = 0.5;
    n.chop.sliceTimes = { 0, 0.5, 1 };
    seq.replaceNote (id, n);
    seq.clearChop (id);
    n = note();
    EXPECT_FALSE (n.chopOn);
    EXPECT_EQ (n.chop.slices, 4);
    EXPECT_DOUBLE_EQ (n.chop.gap, 0.1);
    EXPECT_TRUE (n.chop.sliceTimes.empty());
}
