#include "NoteFixtures.h"
#include "model/NoteSequence.h"
#include "theory/NoteRetuning.h"
#include "theory/TuningApplication.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;
using glimmerkey::model::NoteData;
using glimmerkey::model::NoteSequence;
using glimmerkey::test::makeNote;

namespace
{
/** A sequence holding the given notes, with their ids. */
struct Sketch
{
    explicit Sketch (std::initializer_list<NoteData> notes)
    {
        for (auto note : notes)
            ids.push_back (sequence.addNote (note));
    }

    NoteData note (size_t index) const
    {
        for (const auto& n : sequence.copyNotes())
            if (n.id == ids[index])
                return n;
        ADD_FAILURE() << "note missing";
        return {};
    }

    std::vector<double> pitches (size_t index) const
    {
        std::vector<double> result;
        for (const auto& p : note (index).pitchPoints)
            result.push_back (p.pitch);
        return result;
    }

    NoteSequence sequence;
    std::vector<int> ids;
};

void expectPitches (const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-6) << "point " << i;
}
} // namespace

TEST (ApplyTuning, FlatNotesGetACurveAtTheirKeysDeviation)
{
    Sketch sketch { makeNote (0, 64, 0, 1), makeNote (0, 60, 1, 1), makeNote (0, 67, 2, 1) };
    const auto fiveLimit = builtIn ("5-Limit Major");
    applyTuning (sketch.sequence, { sketch.ids[0], sketch.ids[1] }, fiveLimit, true, 0, 440.0);

    expectPitches (sketch.pitches (0), { -0.136863, -0.136863 });
    EXPECT_EQ (sketch.note (0).pitchPoints[1].time, 1.0);
    EXPECT_TRUE (sketch.pitches (1).empty());
    EXPECT_TRUE (sketch.pitches (2).empty()); // not selected

    // Empty and unknown selections change nothing.
    const auto version = sketch.sequence.version();
    applyTuning (sketch.sequence, {}, fiveLimit, true, 0, 440.0);
    applyTuning (sketch.sequence, { 999 }, fiveLimit, true, 0, 440.0);
    EXPECT_EQ (sketch.sequence.version(), version);
}

TEST (ApplyTuning, IsIdempotent)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    struct Case { const char* what; NoteData note; double hz; std::vector<double> expected; };
    const Case cases[] = {
        { "bent point moves to the tuned key", makeNote (0, 60, 0, 1, { { 0.5, 2.0 } }), 440.0, { 2.039100 } },
        { "reference offset at 442 Hz", makeNote (0, 60, 0, 1), 442.0, { 0.078514, 0.078514 } },
        { "zero Hz falls back to 440", makeNote (0, 64, 0, 1), 0.0, { -0.136863, -0.136863 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Sketch sketch { c.note };
        applyTuning (sketch.sequence, { sketch.ids[0] }, fiveLimit, true, 0, c.hz);
        expectPitches (sketch.pitches (0), c.expected);
        applyTuning (sketch.sequence, { sketch.ids[0] }, fiveLimit, true, 0, c.hz);
        expectPitches (sketch.pitches (0), c.expected);
    }
}

TEST (ApplyTuning, AutoRootFollowsTheBass)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    Sketch sketch { makeNote (0, 48, 0, 4, { { 0, 0 }, { 1, 0 } }), makeNote (0, 64, 0, 2, { { 0, 0 }, { 1, 0 } }),
                    makeNote (0, 67, 4, 2, { { 0, 0 }, { 1, 0 } }) };
    applyTuning (sketch.sequence, { sketch.ids[0], sketch.ids[1], sketch.ids[2] }, fiveLimit, false, 0, 440.0);

    expectPitches (sketch.pitches (0), { 0, 0 });
    expectPitches (sketch.pitches (1), { -0.136863, -0.136863 });
    // Beat 4 belongs to the note at key 67 (root G), not to the bass that ends there.
    expectPitches (sketch.pitches (2), { 0, 0 });

    // With a fixed root of C the G would take its fifth's deviation.
    Sketch fixed { makeNote (0, 67, 4, 2, { { 0, 0 }, { 1, 0 } }) };
    applyTuning (fixed.sequence, { fixed.ids[0] }, fiveLimit, true, 0, 440.0);
    expectPitches (fixed.pitches (0), { 0.01955, 0.01955 });
}

TEST (ApplyTuning, PublishesOnce)
{
    Sketch sketch { makeNote (0, 64, 0, 1), makeNote (0, 62, 1, 1, { { 0, 0 }, { 0.5, 1 }, { 1, 0 } }) };
    const auto version = sketch.sequence.version();
    applyTuning (sketch.sequence, { sketch.ids[0], sketch.ids[1] }, builtIn ("5-Limit Major"), true, 0, 440.0);
    EXPECT_EQ (sketch.sequence.version(), version + 1);
}

TEST (TuneNoteToTuning, FlatNotesAndPointSets)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    {
        Sketch sketch { makeNote (0, 60, 0, 1), makeNote (0, 64, 1, 1) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_FALSE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], fiveLimit, notes, 440.0, 0));
        EXPECT_TRUE (sketch.pitches (0).empty());
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[1], fiveLimit, notes, 440.0, 0));
        expectPitches (sketch.pitches (1), { -0.136863, -0.136863 });
        EXPECT_FALSE (tuneNoteToTuning (sketch.sequence, 999, fiveLimit, notes, 440.0, 0));
    }
    {
        Sketch sketch { makeNote (0, 64, 0, 1, { { 0, 0 }, { 0.5, 0 }, { 1, 0 } }) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_FALSE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], fiveLimit, notes, 440.0, 0, std::set<int> {}));
        expectPitches (sketch.pitches (0), { 0, 0, 0 });

        // A point set limits the change and turns the flat-curve rule off.
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], fiveLimit, notes, 440.0, 0, std::set<int> { 1 }));
        expectPitches (sketch.pitches (0), { 0, -0.136863, 0 });
    }
    {
        // A single point counts as a flat curve: it moves to its sounding key's deviation.
        Sketch sketch { makeNote (0, 60, 0, 1, { { 0, 4.2 } }) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], fiveLimit, notes, 440.0, 0));
        expectPitches (sketch.pitches (0), { 4 - 0.136863 });
    }
}

TEST (TuneNoteToTuning, AutomaticRootAndEdo)
{
    const auto fiveLimit = builtIn ("5-Limit Major");
    {
        // No other note sounds: each point takes its own pitch class as root and keeps its key
        // with only the reference shift.
        Sketch sketch { makeNote (0, 60, 0, 1, { { 0, 0 }, { 1, 4.1 } }) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], fiveLimit, notes, 442.0, -1));
        expectPitches (sketch.pitches (0), { 0.078514, 4.078514 });
    }
    {
        // Over a C bass the bent point near E takes the 5/4.
        Sketch sketch { makeNote (0, 48, 0, 4), makeNote (0, 60, 0, 1, { { 0, 0 }, { 1, 4.1 } }) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[1], fiveLimit, notes, 440.0, -1));
        expectPitches (sketch.pitches (1), { 0, 4 - 0.136863 });
    }
    {
        Sketch sketch { makeNote (0, 60, 0, 1, { { 0, 0 }, { 1, 11.9 } }) };
        const auto notes = sketch.sequence.copyNotes();
        EXPECT_TRUE (tuneNoteToTuning (sketch.sequence, sketch.ids[0], builtIn ("19-EDO"), notes, 440.0, -1));
        expectPitches (sketch.pitches (0), { 0, 12.0 });
    }
}

namespace
{
/** A bass under every beat, C: it notes each beat the retune asks the bass's pitch class at. */
struct BassUnderEverything final : glimmerkey::theory::BassLookup
{
    bool otherSoundsAtStart (const NoteData&) const override { return true; }
    bool otherCovers (double, int, bool) const override { return true; }
    int pitchClassAt (double beat, int, bool) const override
    {
        asked.push_back (beat);
        return 0;
    }
    mutable std::vector<double> asked;
};
} // namespace

TEST (TuneNoteToTuning, AsksTheBassOnlyWhereTheAnswerNeedsIt)
{
    // A bent note's points each take their own root; the root at its start served only a note
    // tuned whole, and a whole selection's retune asked it of every bent note (the same question
    // twice for a point at the start).
    const auto fiveLimit = builtIn ("5-Limit Major");
    struct Case
    {
        const char* what;
        NoteData note;
        std::vector<double> asked, pitches;
    };
    const Case cases[] = {
        { "bent, no point at the start", makeNote (1, 60, 2, 2, { { 0.25, 0.0 }, { 0.75, 4.1 } }), { 2.5, 3.5 }, { 0.0, 4 - 0.136863 } },
        { "bent, a point at the start", makeNote (1, 60, 2, 2, { { 0.0, 0.0 }, { 1.0, 4.1 } }), { 2.0, 4.0 }, { 0.0, 4 - 0.136863 } },
        { "flat: tuned whole from its start", makeNote (1, 64, 2, 2, { { 0.0, 0.0 }, { 1.0, 0.0 } }), { 2.0 }, { -0.136863, -0.136863 } },
        { "no curve: tuned whole from its start", makeNote (1, 64, 2, 2), { 2.0 }, { -0.136863, -0.136863 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto note = c.note;
        const BassUnderEverything bass;
        tuneNoteDataToTuning (note, fiveLimit, bass, 440.0, -1);
        EXPECT_EQ (bass.asked, c.asked);
        std::vector<double> pitches;
        for (const auto& p : note.pitchPoints)
            pitches.push_back (p.pitch);
        expectPitches (pitches, c.pitches);
    }
}
