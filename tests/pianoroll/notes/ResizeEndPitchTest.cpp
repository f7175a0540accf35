// Dragging the end of a note with a pitch curve also sets the pitch at its end from the
// pointer's height, within the MIDI range; a plain note stays flat.
#include "engines/FactoryLfoShapes.h"
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace resizeendpitchtest
{
glimmerkey::model::PitchPoint at (double time, double pitch, bool automatic = false)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    p.original = automatic;
    return p;
}

TEST (ResizeEndPitch, TheEndFollowsThePointerHeldToTheMidiRangeAndKeepsAUsersEndPoint)
{
    struct Case
    {
        const char* what;
        int noteNumber;
        std::vector<glimmerkey::model::PitchPoint> curve;
        double pressPitch, dragPitch; ///< pointer heights, as pitches
        double endPitch;              ///< the curve's value at the note's end afterwards
        size_t points;
    };
    const Case cases[] = {
        { "a curve ending half way gets an end point at the pointer", 60, { at (0.0, 0.0), at (0.5, 2.0) }, 62.0, 63.0, 3.0, 3 },
        { "an automatic end point takes the pointer's pitch", 60, { at (0.0, 0.0), at (0.5, 2.0), at (1.0, 2.0, true) }, 62.0, 61.0, 1.0, 3 },
        { "the pitch stops at the top of the MIDI range", 122, { at (0.0, 0.0), at (0.5, 2.0) }, 124.0, 131.0, 5.0, 3 },
        { "a plain note stays flat", 60, {}, 60.0, 64.0, 0.0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench ({ 1000, 600 });
        bench.showAround (2.0, c.noteNumber + 2.0);
        bench.state().grid.gridSetting = 1;
        const int id = bench.addNote (c.noteNumber, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, c.curve);
        bench.roll().syncModelSnapshot();
        bench.sequence().clearHistory();
        // On the tail past the curve's last point, or on a plain note's end edge.
        const auto box = bench.noteBox (id);
        const juce::Point<int> press ((int) box.getRight() - 2, bench.pointAt (5.9, c.pressPitch).y);
        bench.pressAt (press);
        bench.dragTo (7.0, c.dragPitch);
        bench.release();
        const auto note = bench.note (id);
        ASSERT_TRUE (note.has_value());
        EXPECT_NEAR (note->lengthBeats, 3.0, 1e-9);
        ASSERT_EQ (note->pitchPoints.size(), c.points);
        if (c.points > 0)
        {
            EXPECT_NEAR (note->pitchPoints.back().time, 1.0, 1e-9);
            EXPECT_NEAR (note->pitchPoints.back().pitch, c.endPitch, 1e-6);
        }
        EXPECT_EQ (bench.undoDepth(), 1);
        bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (bench.note (id)->pitchPoints.size(), c.curve.size());
        EXPECT_NEAR (bench.note (id)->lengthBeats, 2.0, 1e-9);
    }
}
// Stretching several selected notes brings each one's pitch LFOs back onto the curve points
// nearest their ends (within 0.05 of the note), in the drag, not only after it.
TEST (ResizeEndPitch, TheLfosOfEveryStretchedNoteFollowTheirCurves)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (2.0, 62.0);
    bench.state().grid.gridSetting = 1;
    std::vector<int> ids;
    for (const int key : { 60, 64 })
    {
        const int id = bench.addNote (key, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, { at (0.0, 0.0), at (0.5, 1.0), at (0.9, 0.0) });
        glimmerkey::model::PitchLfo lfo; // not tied to points: it finds the nearest ones
        lfo.startTime = 0.45;
        lfo.endTime = 0.9;
        lfo.depth = 0.5;
        lfo.cycles = 2.0;
        lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
        bench.sequence().addPitchLfo (id, lfo);
        ids.push_back (id);
    }
    bench.roll().syncModelSnapshot();
    auto& selection = bench.state().selection;
    selection.notes = { ids[0], ids[1] };
    selection.primaryId = ids[0];
    const auto box = bench.noteBox (ids[0]);
    bench.pressAt ({ (int) box.getRight() - 2, bench.pointAt (5.95, 60.0).y });
    // Both notes about twice as long: their curves' points stay on beats 1 and 1.8 of the note,
    // and the LFO's start (0.9 beats in) is now within 0.05 of the note from the first of them.
    bench.dragTo (8.0, 60.0);
    for (const int id : ids)
    {
        SCOPED_TRACE (id);
        const auto note = bench.note (id);
        ASSERT_TRUE (note.has_value());
        const double length = note->lengthBeats;
        ASSERT_GT (length, 3.5);
        ASSERT_EQ (note->pitchLfos.size(), 1u);
        const auto& lfo = note->pitchLfos.front();
        EXPECT_NEAR (lfo.startTime, 1.0 / length, 1e-9) << "snapped to the point beside it";
        EXPECT_NEAR (lfo.endTime, 1.8 / length, 1e-9);
        ASSERT_FALSE (lfo.generatedPoints.empty());
        EXPECT_NEAR (lfo.generatedPoints.front().time, 1.0 / length, 1e-6);
    }
    bench.release();
    EXPECT_EQ (bench.undoDepth(), 1);
}
} // namespace resizeendpitchtest
