/*
 * Plays notes with the engine in output mode 1, where the notes share MIDI channel 1 and therefore
 * a single pitch bend. Consecutive blocks are rendered on one rig and their messages compared as
 * text, sample position first. Since the held notes and the last bend carry over from block to
 * block, most tests render an opening block before the one they look at.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::dump;
using glimmerkey::test::dumpOnly;
using glimmerkey::test::EngineRig;
using glimmerkey::test::makeNote;
using glimmerkey::test::TestNotes;
using Lines = std::vector<std::string>;

namespace
{
// What the mode change itself sends goes into a scratch buffer that is thrown away, so a test's
// first block starts with the bend range messages.
struct MonoRig : EngineRig
{
    MonoRig()
    {
        engine.setOutputMode (1);
        // Let the output-mode change settle with a silent block.
        juce::MidiBuffer scratch;
        scratch.ensureSize (4096);
        test::TestNotes none;
        engine.render (scratch, none.set, 0.0, 0.0, 0, false);
    }
};
} // namespace

TEST (PlaybackEngineMonoBend, FirstBlockHoldsNotesAndEndsThemAtTheirExactSample)
{
    TestNotes notes ({ makeNote (1, 60, 0.0, 0.5), makeNote (2, 64, 0.25, 1.0, 90) });
    MonoRig rig;

    // The bend range is 12 semitones here (06 0C). A note on the block's first sample is moved to
    // sample 1 so that its bend comes first; the second, at 0.25 x 512 = 128, gets its bend at
    // 127.
    EXPECT_EQ (dump (rig.block (notes.set, 0.0, 1.0, 512)),
               (Lines { "0: B0 65 00", "0: B0 64 00", "0: B0 06 0C", "0: B0 26 00", "0: E0 00 40",
                        "0: B0 7B 00", "0: E0 00 40", "1: 90 3C 64",
                        "127: E0 00 40", "128: 90 40 5A",
                        "256: 80 3C 40" }));
    EXPECT_EQ (rig.engine.activeVoiceCount(), 1);

    // The second note ends at beat 1.25, a quarter into this block, so its release falls on sample
    // 128.
    EXPECT_EQ (dump (rig.block (notes.set, 1.0, 2.0, 512)), (Lines { "128: 80 40 40" }));
    EXPECT_EQ (rig.engine.activeVoiceCount(), 0);
}

TEST (PlaybackEngineMonoBend, LargeBendJumpGlidesOverTheSamplesBeforeTheNote)
{
    struct Case
    {
        const char* name;
        double pitch;
        double start;
        Lines expected;
    };
    // With 12 semitones of range, a pitch of 2 is 8192 + 8192 x 2 / 12 = 9557 = 74 x 128 + 85,
    // sent low seven bits first as 55 4A. A pitch of 0.1 moves the bend by only 68, below 85, and
    // jumps at once. In the last case the expression falls on sample 1, which leaves no room for a
    // glide before it.
    const Case cases[] = {
        { "two semitones up", 2.0, 1.5,
          // 8192 + trunc(i / 9 x 1365) for i = 1..8 (8343 ... 9405), then the note's 9557.
          { "247: E0 17 41", "248: E0 2F 42", "249: E0 47 43", "250: E0 5E 44", "251: E0 76 45", "252: E0 0E 47",
            "253: E0 25 48", "254: E0 3D 49", "255: E0 55 4A" } },
        { "within 85 steps", 0.1, 1.5, { "255: E0 44 40" } },
        { "expression at sample 1", 2.0, 1.0 + 2.0 / 512.0, { "1: E0 55 4A" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = makeNote (1, 60, c.start, 0.25);
        note.pitchPoints = { test::pitchPoint (0.0, c.pitch) };
        TestNotes notes ({ note });
        MonoRig rig;
        rig.block (notes.set, 0.0, 1.0, 512);
        EXPECT_EQ (dumpOnly (rig.block (notes.set, 1.0, 2.0, 512), "E0"), c.expected);
    }
}

TEST (PlaybackEngineMonoBend, SeventeenthNoteReplacesTheEarliestHeldNote)
{
    std::vector<model::NoteData> list;
    for (int i = 1; i <= 17; ++i)
        list.push_back (makeNote (i, 40 + i, i / 64.0, 8.0));
    TestNotes notes (list);
    MonoRig rig;
    const auto offs = dumpOnly (rig.block (notes.set, 0.0, 1.0, 1024), "8");
    // The seventeenth note starts at 17/64 x 1024 = sample 272 and ends note 41 (29 hex) there. A
    // replaced note is released with velocity 0, not the 40 hex of a note that ends normally.
    EXPECT_EQ (offs, (Lines { "272: 80 29 00" }));
    EXPECT_EQ (rig.engine.activeVoiceCount(), 16);
}

TEST (PlaybackEngineMonoBend, ANoteDraggedAwayFromThePlayHeadKeepsSoundingOnlyWhileTheDragHoldsIt)
{
    struct Case
    {
        const char* name;
        bool hold;
        double newStart, newLength;
        Lines expected;
    };
    // The play head is at beat 1 when the edit arrives, and none of the new positions covers it,
    // so only the hold decides whether the note goes on.
    const Case cases[] = {
        { "moved away without hold", false, 2.0, 4.0, { "0: 80 3C 40" } },
        { "moved away while dragging", true, 2.0, 4.0, {} },
        { "shortened before the play head while dragging", true, 0.0, 0.5, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestNotes notes ({ makeNote (1, 60, 0.0, 4.0) });
        MonoRig rig;
        rig.engine.setHoldDuringDrag (c.hold);
        rig.block (notes.set, 0.0, 1.0, 256);
        notes.notes[0].startBeat = c.newStart;
        notes.notes[0].lengthBeats = c.newLength;
        notes.refresh();
        EXPECT_EQ (dumpOnly (rig.block (notes.set, 1.0, 1.5, 256), "8"), c.expected);
        // No note-off must also mean that the voice is still held, not that it was lost silently.
        EXPECT_EQ (rig.engine.activeVoiceCount(), c.expected.empty() ? 1 : 0);
    }
}
