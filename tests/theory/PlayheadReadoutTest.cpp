#include "NoteFixtures.h"
#include "theory/PlayheadReadout.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;
using glimmerkey::test::makeNote;

TEST (PlayheadReadout, EmptyWhenNothingPlayed)
{
    EXPECT_EQ (playheadReadout ({}, 3.0), "");
    EXPECT_EQ (playheadReadout ({ makeNote (1, 60, 4, 1) }, 3.0), "");
}

TEST (PlayheadReadout, ChordAndKeys)
{
    const std::vector<glimmerkey::model::NoteData> triad { makeNote (1, 60, 0, 4), makeNote (2, 64, 0, 4), makeNote (3, 67, 0, 4) };
    EXPECT_EQ (playheadReadout (triad, 1.0), "Chord: Cmaj  |  Key: C maj 100%  G maj 100%  E min 100%");

    // A C major scale heard once: C major and A minor cover it all, the next key six of seven.
    std::vector<glimmerkey::model::NoteData> scale;
    int id = 1;
    for (const int key : { 60, 62, 64, 65, 67, 69, 71 })
        scale.push_back (makeNote (id, key, id - 1, 1)), ++id;
    const auto text = playheadReadout (scale, 7.5);
    EXPECT_TRUE (text.startsWith ("Key: ")) << text;
    EXPECT_TRUE (text.contains ("100%")) << text;
    EXPECT_TRUE (text.endsWith (" 85%")) << text;

    scale.push_back (makeNote (id, 72, 7, 1));
    EXPECT_TRUE (playheadReadout (scale, 7.5).startsWith ("Chord: C  |  Key: C maj 100%  A min 100%"));
}

TEST (PlayheadReadout, GhostsBendsAndPassedPoints)
{
    auto ghost = makeNote (1, 61, 0, 4);
    ghost.ghosted = true;
    EXPECT_EQ (playheadReadout ({ ghost }, 1.0), "");

    // Bent up 4 semitones at the playhead: sounds as E.
    const auto bent = makeNote (2, 60, 0, 4, { { 0.0, 4.0 }, { 1.0, 4.0 } });
    EXPECT_TRUE (playheadReadout ({ bent }, 1.0).startsWith ("Chord: E  |  Key: ")) << playheadReadout ({ bent }, 1.0);

    // The second point lies after the playhead: only the first counts in the histogram.
    const auto gliss = makeNote (3, 60, 0, 4, { { 0.0, 0.0 }, { 1.0, 1.0 } });
    const auto histogram = pitchClassHistogramUntil ({ gliss, ghost }, 2.0);
    EXPECT_EQ (histogram[0], 1);
    EXPECT_EQ (histogram[1], 0);

    // A note that ended still counts; one starting at the playhead does not yet.
    const auto h2 = pitchClassHistogramUntil ({ makeNote (4, 62, 0, 1), makeNote (5, 64, 2, 1) }, 2.0);
    EXPECT_EQ (h2[2], 1);
    EXPECT_EQ (h2[4], 0);
}
