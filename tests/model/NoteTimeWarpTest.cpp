/*
 * Checks how warping a note moves its times along a bent line through given knots. One table sends
 * single pitch points through warpedPointTime and compares where they land; the second test fills
 * the note's curves, LFOs and chop, warps them together and reads the times back. Knots are pairs
 * of old and new time as fractions of the note, and the line between them starts at (0, 0) and
 * ends at (1, 1) unless a knot sits on that end.
 */
#include "model/NoteData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using glimmerkey::model::NoteData;
using Knots = std::vector<std::pair<double, double>>;

struct WarpCase
{
    const char* name;
    Knots knots;
    double time;
    double expected;
};

/** Where one pitch point at `time` lands once its note is warped through `knots`. */
double warpedPointTime (const Knots& knots, double time)
{
    NoteData note;
    note.pitchPoints.resize (1);
    note.pitchPoints[0].time = time;
    note.warpTimes (knots);
    return note.pitchPoints[0].time;
}

TEST (NoteTimeWarp, MapsThroughTheKnotsBetweenTheNotesEnds)
{
    // For the knot (0.5, 0.25), time 0.25 is halfway from the start to the knot and lands on
    // 0.125, while 0.75 is halfway from the knot to the end and lands on 0.25 + 0.5 * 0.75 =
    // 0.625. With two knots, 0.875 is halfway from 0.75 to 1, so it lands on 0.6 + 0.5 * 0.4 =
    // 0.8.
    const std::vector<WarpCase> cases {
        { "the middle pulled early, a point before it", { { 0.5, 0.25 } }, 0.25, 0.125 },
        { "the middle pulled early, a point after it", { { 0.5, 0.25 } }, 0.75, 0.625 },
        { "a point on the knot", { { 0.5, 0.25 } }, 0.5, 0.25 },
        { "the ends stay", { { 0.5, 0.25 } }, 1.0, 1.0 },
        { "two knots, between them", { { 0.25, 0.5 }, { 0.75, 0.6 } }, 0.5, 0.55 },
        { "beyond the last knot it runs to (1, 1)", { { 0.25, 0.5 }, { 0.75, 0.6 } }, 0.875, 0.8 },
        { "a knot of no width takes its right knot's value", { { 0.0, 0.3 } }, 0.0, 0.3 },
        { "a point on a last knot at the note's end keeps the knot's value", { { 1.0, 0.8 } }, 1.0, 0.8 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (warpedPointTime (c.knots, c.time), c.expected, 1e-12) << c.name;
}

TEST (NoteTimeWarp, MovesEveryTimeOfTheNoteButNotItsHandles)
{
    NoteData note;
    note.pitchPoints.resize (1);
    note.pitchPoints[0].time = 0.25;
    note.pitchPoints[0].handleOutX = 0.1;
    // The pointers reach into the note itself, so the warp below works on the times set here.
    for (auto* curve : { &note.pressurePoints, &note.slidePoints, &note.panPoints })
    {
        curve->resize (1);
        (*curve)[0].time = 0.75;
    }
    note.pitchLfos.resize (1);
    note.pitchLfos[0].startTime = 0.25;
    note.pitchLfos[0].endTime = 0.75;
    note.pitchLfos[0].generatedPoints.resize (1);
    note.pitchLfos[0].generatedPoints[0].time = 0.5;
    note.expressionLfos.resize (1);
    note.expressionLfos[0].startTime = 0.25;
    note.expressionLfos[0].generatedPoints.resize (1);
    note.expressionLfos[0].generatedPoints[0].time = 0.75;
    note.chopOn = true;
    note.chop.rangeStart = 0.25;
    note.chop.rangeEnd = 0.75;
    note.chop.sliceTimes = { 0.5 };
    note.chop.rhythmRanges.resize (1);
    note.chop.rhythmRanges[0].start = 0.25;
    note.chop.rhythmRanges[0].end = 0.75;

    // This knot turns 0.25, 0.5 and 0.75 into 0.125, 0.25 and 0.625. A handle treated as a time
    // would shrink from 0.1 to 0.05.
    note.warpTimes ({ { 0.5, 0.25 } });

    EXPECT_DOUBLE_EQ (note.pitchPoints[0].time, 0.125);
    EXPECT_DOUBLE_EQ (note.pitchPoints[0].handleOutX, 0.1);
    EXPECT_DOUBLE_EQ (note.pressurePoints[0].time, 0.625);
    EXPECT_DOUBLE_EQ (note.slidePoints[0].time, 0.625);
    EXPECT_DOUBLE_EQ (note.panPoints[0].time, 0.625);
    EXPECT_DOUBLE_EQ (note.pitchLfos[0].startTime, 0.125);
    EXPECT_DOUBLE_EQ (note.pitchLfos[0].endTime, 0.625);
    EXPECT_DOUBLE_EQ (note.pitchLfos[0].generatedPoints[0].time, 0.25);
    EXPECT_DOUBLE_EQ (note.expressionLfos[0].startTime, 0.125);
    EXPECT_DOUBLE_EQ (note.expressionLfos[0].generatedPoints[0].time, 0.625);
    EXPECT_DOUBLE_EQ (note.chop.rangeStart, 0.125);
    EXPECT_DOUBLE_EQ (note.chop.rangeEnd, 0.625);
    EXPECT_DOUBLE_EQ (note.chop.sliceTimes[0], 0.25);
    EXPECT_DOUBLE_EQ (note.chop.rhythmRanges[0].start, 0.125);
    EXPECT_DOUBLE_EQ (note.chop.rhythmRanges[0].end, 0.625);

    // The range now starts at 0.125, which this second warp would move to 0.125 * 1.5 = 0.1875 if
    // the chop still took part.
    note.chopOn = false;
    note.warpTimes ({ { 0.5, 0.75 } });
    EXPECT_DOUBLE_EQ (note.chop.rangeStart, 0.125) << "a chop that is off keeps its range";
}
} // namespace
