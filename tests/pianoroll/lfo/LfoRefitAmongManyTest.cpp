// Pitch LFOs kept on their curves when a few notes among many, or a whole selection, are edited:
// a refit of a few notes among hundreds finds them by id and comes out as a refit of each note on
// its own; Right over the points of several LFO notes hands the player its notes refitted all at
// once, not one note after the other.
#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

namespace lforefitamongmany
{
using glimmerkey::model::PitchLfo;
using glimmerkey::model::PitchPoint;
namespace anchors = glimmerkey::pianoroll::lfoAnchors;

PitchPoint pointAt (double time, double pitch)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

glimmerkey::model::NoteData lfoNote (double start)
{
    PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.depth = 0.5;
    lfo.cycles = 3.0;
    lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
    glimmerkey::model::NoteData note;
    note.noteNumber = 60;
    note.startBeat = start;
    note.lengthBeats = 2.0;
    note.pitchPoints = { pointAt (0, 0), pointAt (0.25, 1), pointAt (0.75, 1), pointAt (1, 0) };
    note.pitchLfos = { lfo };
    return note;
}

TEST (LfoRefitAmongMany, AFewNotesAmongHundredsComeOutAsEachRefittedOnItsOwn)
{
    for (const int others : { 0, 400 })
    {
        SCOPED_TRACE (others);
        glimmerkey::model::NoteSequence sequence;
        for (int i = 0; i < others; ++i)
            sequence.addNote (lfoNote (10.0 + i));
        const int bent = sequence.addNote (lfoNote (1.0));
        const int still = sequence.addNote (lfoNote (4.0));
        anchors::refitNotes (sequence, { bent, still });

        auto curve = sequence.findNote (bent)->pitchPoints;
        curve[2].time = 0.9;
        curve[2].pitch = 2.5;
        sequence.setPitchPoints (bent, curve);
        auto expected = *sequence.findNote (bent);
        anchors::refit (expected);
        const auto before = sequence.shareNoteCells();
        anchors::refitNotes (sequence, { bent, still, 99999 });
        const auto after = sequence.shareNoteCells();

        EXPECT_TRUE (*sequence.findNote (bent) == expected);
        EXPECT_DOUBLE_EQ (sequence.findNote (bent)->pitchLfos[0].endTime, 0.9);
        ASSERT_EQ (before->size(), after->size());
        EXPECT_EQ ((*before)[(size_t) others + 1].get(), (*after)[(size_t) others + 1].get()) << "the unchanged note is not copied";

        const auto version = sequence.version();
        anchors::refitNotes (sequence, { bent, still });
        EXPECT_EQ (sequence.version(), version) << "a refit that changes nothing publishes nothing";
    }
}

TEST (LfoRefitAmongMany, RightOverThePointsOfSeveralLfoNotesPublishesTheirRefitOnce)
{
    glimmerkey::test::RollBench bench;
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
    {
        const int id = bench.addNote (60 + i, 1.0, 2.0);
        auto note = lfoNote (1.0);
        note.noteNumber = 60 + i;
        bench.sequence().replaceNote (id, note);
        ids.push_back (id);
    }
    anchors::refitNotes (bench.sequence(), ids);
    for (const int id : ids)
        bench.state().selection.points.insert (id, 2); // the LFO's end anchor
    bench.tick();

    const auto version = bench.sequence().version();
    ASSERT_TRUE (bench.typeKey ("Right"));
    // The points' move is one publish, the LFOs' refit of all the notes one more.
    EXPECT_LE (bench.sequence().version(), version + 2);
    for (const int id : ids)
    {
        SCOPED_TRACE (id);
        const auto note = *bench.note (id);
        auto expected = note;
        anchors::refit (expected);
        EXPECT_GT (note.pitchPoints[2].time, 0.75) << "the point moved later";
        EXPECT_TRUE (note.pitchLfos == expected.pitchLfos) << "and the LFO followed it";
    }
}
} // namespace lforefitamongmany
