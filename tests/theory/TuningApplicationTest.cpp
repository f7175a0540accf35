#include "NoteFixtures.h"
#include "theory/TuningApplication.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;
using glimmerkey::test::makeNote;

TEST (TuningBass, SoundingKeyOfFlatCurves)
{
    EXPECT_EQ (soundingKey (makeNote (1, 60, 0, 1), 0.0), 60);
    EXPECT_EQ (soundingKey (makeNote (1, 60, 0, 1, { { 0, 0.3 }, { 1, 0.3 } }), 0.0), 60);
    EXPECT_EQ (soundingKey (makeNote (1, 60, 0, 1, { { 0, 1.0 }, { 1, 1.0 } }), 0.0), 61);
    EXPECT_EQ (soundingKey (makeNote (1, 60, 0, 1, { { 0, 1.0 }, { 1, 1.0 } }), 1.0), 60);
    EXPECT_EQ (soundingKey (makeNote (1, 60, 0, 1, { { 0, -2.6 } }), 0.0), 57);
}

TEST (TuningBass, LowestNoteAtABeat)
{
    const std::vector<glimmerkey::model::NoteData> notes { makeNote (1, 48, 0, 4), makeNote (2, 64, 0, 2), makeNote (3, 67, 4, 2) };

    EXPECT_EQ (bassPitchClassAt (notes, 1.0, 2, 0.0, false), 0);
    // Beat 4: the note at key 48 has ended, the one at key 67 starts.
    EXPECT_EQ (bassPitchClassAt (notes, 4.0, 3, 0.0, false), 7);
    // The same beat as the end of the tuned note: the note ending there counts instead.
    EXPECT_EQ (bassPitchClassAt (notes, 4.0, 2, 0.0, true), 0);
    EXPECT_EQ (bassPitchClassAt (notes, 9.0, -1, 0.0, false), 0);

    // Keys below 0 still give a pitch class in 0..11.
    EXPECT_EQ (bassPitchClassAt ({ makeNote (1, -3, 0, 1) }, 0.5, -1, 0.0, false), 9);

    // A bent note counts by the pitch it sounds at the beat, minus the reference offset.
    const auto bent = makeNote (4, 50, 0, 4, { { 0, 0 }, { 1, -4 } });
    EXPECT_EQ (bassPitchClassAt ({ notes[0], bent }, 4.0 * 0.99, 4, 0.0, false), 10);
    // A flat tuned curve (reference offset only) keeps its key.
    const auto tuned = makeNote (5, 47, 0, 4, { { 0, 0.0785 }, { 1, 0.0785 } });
    EXPECT_EQ (bassPitchClassAt ({ notes[0], tuned }, 1.0, -1, 0.0785, false), 11);
}

TEST (TuningBass, OtherNoteCoversBeat)
{
    const auto own = makeNote (1, 60, 0, 4);
    const std::vector<glimmerkey::model::NoteData> notes { own, makeNote (2, 48, 4, 2), makeNote (3, 50, 2, 2) };
    EXPECT_TRUE (otherNoteCoversBeat (notes, 3.0, own));
    EXPECT_FALSE (otherNoteCoversBeat (notes, 1.0, own));
    // At the own note's end only notes ending there count: note 3 ends at 4, note 2 starts there.
    EXPECT_TRUE (otherNoteCoversBeat (notes, 4.0, own));
    EXPECT_FALSE (otherNoteCoversBeat ({ own, notes[1] }, 4.0, own));
}
