// A pitch point put into a note's curve by a click: an empty curve gets the start and end points
// that keep the note sounding as before around the new one, and the LFO and chop ranges anchored
// to later points keep pointing at the same points.
#include "model/NoteSequence.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
namespace curvePoints = glimmerkey::pianoroll::curvePoints;

namespace pointinsertiontest
{
TEST (PointInsertion, AnEmptyCurveGetsTheEndsItNeedsAroundTheNewPoint)
{
    struct Case
    {
        const char* what;
        double time;
        std::vector<std::pair<double, double>> points; ///< (time, pitch) afterwards
        int automaticEnd;                               ///< the point the curve made for itself; -1 none
    };
    const Case cases[] = {
        { "in the middle: a start and an automatic end", 0.5, { { 0, 0 }, { 0.5, 2 }, { 1, 2 } }, 2 },
        { "at the very start: no start point", 0.005, { { 0.005, 2 }, { 1, 2 } }, 1 },
        { "at the very end: no end point", 0.995, { { 0, 0 }, { 0.995, 2 } }, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench;
        const int id = bench.addNote (60, 4.0, 2.0);
        curvePoints::insertPitchPointAt (bench.roll().context(), id, c.time, 2.0);
        const auto points = bench.note (id)->pitchPoints;
        ASSERT_EQ (points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_NEAR (points[i].time, c.points[i].first, 1e-12) << i;
            EXPECT_NEAR (points[i].pitch, c.points[i].second, 1e-12) << i;
            EXPECT_EQ (points[i].original, (int) i == c.automaticEnd) << i;
        }
        EXPECT_EQ (bench.undoDepth(), 1);
    }
}

TEST (PointInsertion, APointAtAnExistingTimeGoesBeforeItAndTheRangesAfterItFollow)
{
    RollBench bench;
    const int id = bench.addNote (60, 4.0, 2.0);
    auto note = *bench.note (id);
    for (const double t : { 0.0, 0.5, 1.0 })
    {
        PitchPoint p;
        p.time = t;
        p.pitch = t == 0.5 ? 1.0 : 0.0;
        note.pitchPoints.push_back (p);
    }
    glimmerkey::model::PitchLfo lfo;
    lfo.startTime = 0.5;
    lfo.endTime = 1.0;
    lfo.startPitch = 1.0;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.depth = 0.5;
    note.pitchLfos = { lfo };
    note.chopOn = true;
    note.chop.rangeStartAnchor = 1;
    note.chop.rangeEndAnchor = 2;
    bench.sequence().replaceNotes ({ note });
    bench.sequence().clearHistory();
    bench.tick();

    curvePoints::insertPitchPointAt (bench.roll().context(), id, 0.5, 3.0);
    const auto after = *bench.note (id);
    ASSERT_EQ (after.pitchPoints.size(), 4u);
    EXPECT_NEAR (after.pitchPoints[1].pitch, 3.0, 1e-12) << "the new point comes first";
    EXPECT_NEAR (after.pitchPoints[2].pitch, 1.0, 1e-12);
    ASSERT_EQ (after.pitchLfos.size(), 1u);
    EXPECT_EQ (after.pitchLfos[0].startAnchor, 2) << "the LFO still begins at the point it began at";
    EXPECT_EQ (after.pitchLfos[0].endAnchor, 3);
    EXPECT_EQ (after.chop.rangeStartAnchor, 2);
    EXPECT_EQ (after.chop.rangeEndAnchor, 3);
    EXPECT_EQ (bench.undoDepth(), 1);
}
} // namespace pointinsertiontest
