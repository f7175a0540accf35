#include "voice/offline/NoteSegmenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

/** A V-shaped dip of the level: down over 70 ms to its deepest point, up over 50 ms. */
struct LevelValley
{
    double at, depthDb;
};

/** A level of -15 dB every 2.5 ms over 0..`seconds`, with the valleys cut into it. */
std::vector<NoteSegmenter::LevelSample> levelWithValleys (const std::vector<LevelValley>& valleys, double seconds)
{
    std::vector<NoteSegmenter::LevelSample> levels;
    for (double t = 0.0; t < seconds; t += 0.0025)
    {
        double db = -15.0;
        for (const auto& v : valleys)
        {
            const double shape = t < v.at ? 1.0 - (v.at - t) / 0.07 : 1.0 - (t - v.at) / 0.05;
            db = std::min (db, -15.0 - v.depthDb * std::max (shape, 0.0));
        }
        levels.push_back ({ t, db });
    }
    return levels;
}

/** A stretch of voiced pitch track, one measurement every 2.5 ms, gliding linearly from one pitch to another. */
struct TrackStretch
{
    double from, to, pitchFrom, pitchTo;
};

std::vector<NoteSegmenter::PitchSample> trackFrom (const std::vector<TrackStretch>& stretches)
{
    std::vector<NoteSegmenter::PitchSample> track;
    for (const auto& s : stretches)
        for (double t = s.from; t < s.to - 1e-9; t += 0.0025)
            track.push_back ({ t, s.pitchFrom + (s.pitchTo - s.pitchFrom) * (t - s.from) / (s.to - s.from) });
    return track;
}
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
        double secondStartBend = 0.0; ///< the engine's bend at the second note's start, easing to 0
        double firstBend = 0.0;       ///< the engine's bend over the whole first note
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
        // The engine started the new semitone as the voice left 70, bent down to it: the note is
        // the 71 it settles on, so the 70 before it is not walked through.
        { "step begun bent", 70, 71, 0.555, 0.555, { { 0.0, 0.55, 70, 70 }, { 0.55, 0.57, 70, 71 }, { 0.57, 1.0, 71, 71 } }, 0.555, -0.8 },
        // A slow attack under a long release: the tracker holds a period that fits both notes for
        // a quarter of a second, and the old pitch shows through it for 10 ms.
        { "long blend", 63, 61, 0.60, 0.60,
          { { 0.0, 0.30, 63, 63 }, { 0.30, 0.45, 43.7, 43.7 }, { 0.45, 0.46, 63, 63 }, { 0.46, 0.52, 43.7, 43.7 }, { 0.52, 1.0, 61, 61 } }, 0.30 },
        // Where the old pitch holds again, the old note is back.
        { "old pitch back inside the blend", 63, 61, 0.60, 0.60,
          { { 0.0, 0.30, 63, 63 }, { 0.30, 0.35, 43.7, 43.7 }, { 0.35, 0.40, 63, 63 }, { 0.40, 0.52, 43.7, 43.7 }, { 0.52, 1.0, 61, 61 } }, 0.40 },
        // The engine bent the first note an octave down after a slip of the tracker: its frames on
        // its own semitone still end the walk.
        { "old note bent an octave off", 64, 63, 0.60, 0.60,
          { { 0.0, 0.45, 64, 64 }, { 0.45, 0.52, 43.7, 43.7 }, { 0.52, 1.0, 63, 63 } }, 0.45, 0.0, -11.2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::NoteData> notes { segmenterNote (c.firstNote, 0.0, c.firstEnd), segmenterNote (c.secondNote, c.secondStart, 1.0) };
        notes[0].pitchPoints.front().pitch = c.firstBend;
        notes[1].pitchPoints.front().pitch = c.secondStartBend;
        notes[1].pitchPoints.push_back ({ 0.2, 0.0 });
        NoteSegmenter::alignOnsets (notes, 1.0, trackFrom (c.track));

        ASSERT_EQ (notes.size(), 2u);
        EXPECT_NEAR (notes[1].startBeat, c.expectedStart, 0.01); // within the half semitone that still counts as the first pitch
        EXPECT_NEAR (notes[1].endBeat(), 1.0, 1e-9);
        EXPECT_LE (notes[0].endBeat(), notes[1].startBeat + 1e-9);
        EXPECT_NEAR (notes[0].startBeat, 0.0, 1e-9);
    }
}

TEST (NoteSegmenter, AStartWithoutAPauseMovesBackToTheLevelValleyOfItsAttack)
{
    // Beats are seconds; the level holds at -15 dB and dips into valleys of the given depths. The
    // engine put the second start at 0.60.
    struct Case
    {
        const char* name;
        double firstEnd;
        std::vector<LevelValley> valleys;
        double expectedStart;
    };
    const Case cases[] = {
        { "legato re-attack", 0.60, { { 0.52, 12.0 } }, 0.52 },
        // A wobble as the new note swells is not where it began.
        { "the deepest valley", 0.60, { { 0.46, 12.0 }, { 0.55, 6.0 } }, 0.46 },
        { "a shallow wobble is no attack", 0.60, { { 0.52, 3.0 } }, 0.60 },
        { "further back than the attack can be", 0.60, { { 0.35, 12.0 } }, 0.60 },
        { "after a pause the level rises out of silence", 0.40, { { 0.52, 12.0 } }, 0.60 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::NoteData> notes { segmenterNote (60, 0.0, c.firstEnd), segmenterNote (64, 0.60, 1.0) };
        const auto levels = levelWithValleys (c.valleys, 1.0);

        NoteSegmenter::alignToAttacks (notes, 1.0, levels);

        ASSERT_EQ (notes.size(), 2u);
        EXPECT_NEAR (notes[1].startBeat, c.expectedStart, 0.003);
        EXPECT_NEAR (notes[1].endBeat(), 1.0, 1e-9);
        EXPECT_LE (notes[0].endBeat(), notes[1].startBeat + 1e-9);
        EXPECT_NEAR (notes[0].startBeat, 0.0, 1e-9);
    }
}

TEST (NoteSegmenter, ARepeatOfOnePitchIsSplitWhereTheLevelSwellsAgain)
{
    // One held note of 74 from 0 to 1.2 s; the level dips as given.
    struct Case
    {
        const char* name;
        std::vector<LevelValley> valleys;
        std::vector<double> expectedStarts;
    };
    const Case cases[] = {
        { "two repeats", { { 0.40, 11.0 }, { 0.80, 10.0 } }, { 0.0, 0.40, 0.80 } },
        { "a swell inside the note", { { 0.50, 5.0 } }, { 0.0 } },
        // Bowing or a sample's loop: dips of 8.5 dB five times a second sit barely under the level
        // they make typical.
        { "regular swells", { { 0.2, 8.5 }, { 0.4, 8.5 }, { 0.6, 8.5 }, { 0.8, 8.5 }, { 1.0, 8.5 } }, { 0.0 } },
        { "a dip in the last moment", { { 1.16, 14.0 } }, { 0.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = segmenterNote (74, 0.0, 1.2);
        note.pitchPoints = { { 0.0, 0.1 }, { 1.0, -0.1 } };

        const auto notes = NoteSegmenter::splitAtReattacks ({ note }, 1.0, levelWithValleys (c.valleys, 1.2), {});

        ASSERT_EQ (notes.size(), c.expectedStarts.size());
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].noteNumber, 74);
            EXPECT_NEAR (notes[i].startBeat, c.expectedStarts[i], 0.003);
            EXPECT_NEAR (notes[i].endBeat(), i + 1 < notes.size() ? c.expectedStarts[i + 1] : 1.2, 0.003);
        }
        // The bends carry on across the cut.
        EXPECT_NEAR (notes.back().pitchAtNormalized (1.0), -0.1, 1e-6);
    }
}

TEST (NoteSegmenter, BendsThatStrayFromThePitchHeardOnTheNoteComeBackToIt)
{
    // A held 60 sung a little flat. The engine's bend chased an octave blip of the tracker at 0.33
    // and glided back; at the start the note before still rang (the tracker heard a blend of both),
    // and near the end the voice slid up to 62.
    const auto track = trackFrom ({ { 0.0, 0.10, 43.8, 43.8 }, { 0.10, 0.33, 59.8, 59.8 }, { 0.33, 0.36, 71.9, 71.9 },
                                    { 0.36, 0.75, 59.8, 59.8 }, { 0.75, 0.85, 62.0, 62.0 }, { 0.85, 1.0, 59.8, 59.8 } });
    struct Case
    {
        const char* name;
        double time, engineBend, expectedBend;
    };
    const Case cases[] = {
        { "the swoop up after the blip", 0.40, 6.0, -0.2 },
        { "still coming back", 0.50, 1.9, -0.2 },
        { "the blip itself, an octave up", 0.345, 12.0, -0.1 },
        { "a bend that follows the voice stays", 0.20, -0.1, -0.1 },
        { "where the blend is heard the bend stays", 0.05, -16.0, -16.0 },
        { "a slide off the note stays", 0.80, 0.5, 0.5 },
    };
    auto note = segmenterNote (60, 0.0, 1.0);
    note.pitchPoints.clear();
    for (const auto& c : cases)
        note.pitchPoints.push_back ({ c.time, c.engineBend });
    std::sort (note.pitchPoints.begin(), note.pitchPoints.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    std::vector<model::NoteData> notes { note };

    NoteSegmenter::followTrack (notes, 1.0, track, {});

    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto point = std::find_if (notes[0].pitchPoints.begin(), notes[0].pitchPoints.end(),
                                         [&] (const auto& p) { return std::abs (p.time - c.time) < 1e-9; });
        ASSERT_NE (point, notes[0].pitchPoints.end());
        EXPECT_NEAR (point->pitch, c.expectedBend, 1e-3);
    }
}

TEST (NoteSegmenter, ANoteWhoseFramesReadTheNoteBeforeJoinsIt)
{
    struct Span
    {
        int noteNumber;
        double start, end;
    };
    struct Case
    {
        const char* name;
        std::vector<Span> notes;
        std::vector<TrackStretch> track;
        std::vector<Span> expected;
    };
    const Case cases[] = {
        // The old note's release read an octave low gave a note of its own.
        { "the old note an octave off", { { 67, 0.0, 0.4 }, { 55, 0.4, 0.55 }, { 64, 0.55, 1.0 } },
          { { 0.0, 0.55, 67, 67 }, { 0.55, 1.0, 64, 64 } }, { { 67, 0.0, 0.55 }, { 64, 0.55, 1.0 } } },
        // The engine's note was decided on a blend of both notes; the frames it now spans read the old one.
        { "a blend's pitch", { { 60, 0.0, 0.5 }, { 53, 0.5, 0.6 }, { 65, 0.6, 1.0 } },
          { { 0.0, 0.6, 59.8, 59.8 }, { 0.6, 1.0, 65, 65 } }, { { 60, 0.0, 0.6 }, { 65, 0.6, 1.0 } } },
        { "a note on its own pitch stays", { { 60, 0.0, 0.5 }, { 64, 0.5, 1.0 } },
          { { 0.0, 0.5, 60, 60 }, { 0.5, 1.0, 64, 64 } }, { { 60, 0.0, 0.5 }, { 64, 0.5, 1.0 } } },
        { "a repeat stays", { { 60, 0.0, 0.5 }, { 60, 0.5, 1.0 } }, { { 0.0, 1.0, 60, 60 } }, { { 60, 0.0, 0.5 }, { 60, 0.5, 1.0 } } },
        { "after a pause the note stays", { { 67, 0.0, 0.3 }, { 55, 0.4, 0.55 } }, { { 0.0, 0.55, 67, 67 } },
          { { 67, 0.0, 0.3 }, { 55, 0.4, 0.55 } } },
        // A slow attack under the old note's release: the frames reach the new semitone only late
        // in the note, and the engine began that semitone again where its level dipped.
        { "an attack under the old note's release starts the note after it", { { 65, 0.0, 0.5 }, { 72, 0.5, 0.65 }, { 72, 0.65, 1.0 } },
          { { 0.0, 0.58, 65, 65 }, { 0.58, 1.0, 72, 72 } }, { { 65, 0.0, 0.5 }, { 72, 0.5, 1.0 } } },
        { "a misread note still on the old pitch at its end joins the old note", { { 67, 0.0, 0.4 }, { 55, 0.4, 0.55 }, { 55, 0.55, 1.0 } },
          { { 0.0, 0.55, 67, 67 }, { 0.55, 1.0, 55, 55 } }, { { 67, 0.0, 0.55 }, { 55, 0.55, 1.0 } } },
        // Frames between the two semitones may belong to either note.
        { "a step the frames barely show stays", { { 60, 0.0, 0.5 }, { 61, 0.5, 1.0 } }, { { 0.0, 1.0, 60.45, 60.45 } },
          { { 60, 0.0, 0.5 }, { 61, 0.5, 1.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::NoteData> notes;
        for (const auto& s : c.notes)
            notes.push_back (segmenterNote (s.noteNumber, s.start, s.end));
        notes.front().pitchPoints = { { 0.0, 0.3 }, { 1.0, -0.2 } };

        NoteSegmenter::joinMisreadNotes (notes, 1.0, trackFrom (c.track));

        ASSERT_EQ (notes.size(), c.expected.size());
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].noteNumber, c.expected[i].noteNumber);
            EXPECT_NEAR (notes[i].startBeat, c.expected[i].start, 1e-9);
            EXPECT_NEAR (notes[i].endBeat(), c.expected[i].end, 1e-9);
        }
        // The joined note's bends hold where they ended.
        EXPECT_NEAR (notes.front().pitchAtNormalized (1.0), -0.2, 1e-6);
    }
}
