#include "voice/offline/NoteSegmenter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey;
using voice::NoteSegmenter;

namespace
{
model::NoteData segmenterNote (int noteNumber, double start, double end)
{
    model::NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = end - start;
    n.pitchPoints = { model::PitchPoint {} };
    n.fillDefaultExpressionCurves();
    return n;
}

/** A stretch of voiced pitch track, one measurement every 2.5 ms, gliding linearly from one pitch to another. */
struct TrackStretch
{
    double from, to, pitchFrom, pitchTo;
};
} // namespace

TEST (NoteSegmenter, OnsetsMoveBackToWhereThePitchBegan)
{
    // Beats are seconds. The engine placed the second start late, after its attack had settled.
    struct Case
    {
        const char* name;
        int firstNote, secondNote;
        double firstEnd, secondStart; ///< where the engine put them
        std::vector<TrackStretch> track;
        double expectedStart;
    };
    const Case cases[] = {
        // Legato: the glide from 60 up to 64 belongs to the second note, so it starts where the
        // voice left 60, not where it reached 64.
        { "legato glide", 60, 64, 0.60, 0.60, { { 0.0, 0.52, 60, 60 }, { 0.52, 0.56, 60, 64 }, { 0.56, 1.0, 64, 64 } }, 0.52 },
        // After a pause the note starts where its pitch was first heard without a break.
        { "after a pause", 60, 67, 0.30, 0.50, { { 0.0, 0.30, 60, 60 }, { 0.43, 1.0, 67, 67 } }, 0.43 },
        // A repeat of the same pitch keeps the engine's onset: the track cannot tell it from the
        // ringing of the first note.
        { "repeat", 60, 60, 0.30, 0.50, { { 0.0, 1.0, 60, 60 } }, 0.50 },
        // Voiced frames on neither pitch but far from the first (the blend of both notes) also
        // lead into the second note.
        { "blend", 60, 67, 0.60, 0.60, { { 0.0, 0.50, 60, 60 }, { 0.50, 0.54, 48, 48 }, { 0.54, 1.0, 67, 67 } }, 0.50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::NoteData> notes { segmenterNote (c.firstNote, 0.0, c.firstEnd), segmenterNote (c.secondNote, c.secondStart, 1.0) };
        std::vector<NoteSegmenter::PitchSample> track;
        for (const auto& s : c.track)
            for (double t = s.from; t < s.to - 1e-9; t += 0.0025)
                track.push_back ({ t, s.pitchFrom + (s.pitchTo - s.pitchFrom) * (t - s.from) / (s.to - s.from) });

        NoteSegmenter::alignOnsets (notes, 1.0, track);

        ASSERT_EQ (notes.size(), 2u);
        EXPECT_NEAR (notes[1].startBeat, c.expectedStart, 0.01); // within the half semitone that still counts as the first pitch
        EXPECT_NEAR (notes[1].endBeat(), 1.0, 1e-9);
        EXPECT_LE (notes[0].endBeat(), notes[1].startBeat + 1e-9);
        EXPECT_NEAR (notes[0].startBeat, 0.0, 1e-9);
    }
}
