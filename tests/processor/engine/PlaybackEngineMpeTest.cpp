/*
 * Plays notes with the engine in its default MPE mode, where channel 1 is the manager and each
 * voice sends its note, bend, pressure, slide (controller 74) and pan (controller 10) on one of
 * the member channels 2 to 15. Tests render blocks given by their start and end beat and compare
 * the messages as text, sample position first. Voices, ranges and the channel rotation carry over
 * between blocks: the first playing block also sends the configuration, so many tests render one
 * block before the one they check. A block that does not continue the last one counts as a jump
 * and resynchronises the voices.
 */
#include "EngineTestSupport.h"

#include "model/NoteSequence.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace glimmerkey;
using glimmerkey::test::dump;
using glimmerkey::test::dumpOnly;
using glimmerkey::test::EngineRig;
using glimmerkey::test::makeNote;
using glimmerkey::test::TestNotes;
using Lines = std::vector<std::string>;

namespace
{
/** The range messages of the first playing block with the default settings. */
Lines firstBlockRangeMessages (int memberRange = 48)
{
    // The first four messages are the MPE configuration, announcing 0E = 14 member channels. The
    // next four set the manager's own bend range to 0 semitones, and the last two deselect the
    // parameter so that later data entries change nothing.
    Lines lines { "0: B0 65 00", "0: B0 64 06", "0: B0 06 0E", "0: B0 26 00",
                  "0: B0 65 00", "0: B0 64 00", "0: B0 06 00", "0: B0 26 00", "0: B0 65 7F", "0: B0 64 7F" };
    // The range goes out as two upper-case hex digits: 48 becomes "30" and 24 becomes "18".
    const auto hex = juce::String::toHexString (memberRange).paddedLeft ('0', 2).toUpperCase().toStdString();
    for (int nibble = 1; nibble <= 14; ++nibble)
    {
        const std::string status = "B" + juce::String::toHexString (nibble).toUpperCase().toStdString();
        // Only the data entry piece ends in a space, and it alone gets the range value appended.
        // Six messages for each of 14 channels, with the ten before and the bend after them, make
        // 95 lines.
        for (const auto* rest : { " 65 00", " 64 00", " 06 ", " 26 00", " 65 7F", " 64 7F" })
            lines.push_back ("0: " + status + rest + (std::string (rest) == " 06 " ? hex : ""));
    }
    lines.push_back ("0: E0 00 40");
    return lines;
}

Lines concat (Lines a, const Lines& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (PlaybackEngineMpe, FirstBlockSendsConfigurationRangesAndChasesSoundingNote)
{
    TestNotes notes ({ makeNote (1, 60, 0.0, 0.5) });
    EngineRig rig;

    // The note ends half-way through the block: its note-off goes out there, at sample 256.
    const auto expected = concat (firstBlockRangeMessages(),
                                  { "0: E1 00 40", "0: D1 7F", "0: B1 4A 3F", "0: B1 0A 3F", "1: 91 3C 64", "256: 81 3C 40" });
    EXPECT_EQ (dump (rig.block (notes.set, 0.0, 1.0, 512)), expected);
    EXPECT_EQ (rig.engine.activeVoiceCount(), 0);
    // noteIdOnChannel() counts channels from 1, so channel 2 is the one whose status bytes end in
    // 1.
    EXPECT_EQ (rig.engine.noteIdOnChannel (2), processor::PlaybackEngine::noNote);
    EXPECT_TRUE (dump (rig.block (notes.set, 1.0, 2.0, 512)).empty());
}

TEST (PlaybackEngineMpe, NoteOnFollowsItsExpressionByOneSample)
{
    struct Case
    {
        double start;
        int samples;
        double blockEnd;
        Lines expected;
    };
    // Expression normally goes one sample ahead of the note-on: beat 1.5 is sample 256, so it is
    // sent at 255. At the block's first sample there is no earlier place, so the note-on moves to
    // sample 1 instead. A block of one sample has no room for that either; both stay at 0 and only
    // their order in the buffer keeps the expression first.
    const Case cases[] = {
        { 1.0, 512, 2.0, { "0: E1 00 40", "0: D1 7F", "0: B1 4A 3F", "0: B1 0A 3F", "1: 91 3C 64" } },
        { 1.5, 512, 2.0, { "255: E1 00 40", "255: D1 7F", "255: B1 4A 3F", "255: B1 0A 3F", "256: 91 3C 64" } },
        { 1.0, 1, 1.001, { "0: E1 00 40", "0: D1 7F", "0: B1 4A 3F", "0: B1 0A 3F", "0: 91 3C 64" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        TestNotes notes ({ makeNote (1, 60, c.start, 0.25) });
        EngineRig rig;
        // Takes the configuration and range messages, so that the next block holds the note's
        // messages alone.
        rig.block (notes.set, 0.0, 1.0, 512);
        EXPECT_EQ (dump (rig.block (notes.set, 1.0, c.blockEnd, c.samples)), c.expected);
    }
}

TEST (PlaybackEngineMpe, CurveSampledAtMostSixteenTimesPerBlockAndOnlyOnChange)
{
    auto note = makeNote (1, 60, 0.0, 1.0);
    note.pitchPoints = { test::pitchPoint (0.0, 0.0), test::pitchPoint (1.0, 12.0) };
    TestNotes notes ({ note });
    EngineRig rig;

    Lines expected { "0: E1 00 40" };
    // Sixteen points in 2048 samples lie 128 samples apart. The curve rises 12 semitones over the
    // beat, so point k is at 0.75 k semitones; k = 1 gives 8192 + 128 = 8320, sent as 00 41. Point
    // 0 is the bend of the start expression, already in the list.
    for (int k = 1; k < 16; ++k)
    {
        const int value = 8192 + 128 * k; // 0.75 k semitones of 48
        expected.push_back (std::to_string (128 * k) + ": E1 " + juce::String::toHexString (value & 0x7F).paddedLeft ('0', 2).toUpperCase().toStdString()
                            + " " + juce::String::toHexString (value >> 7).paddedLeft ('0', 2).toUpperCase().toStdString());
    }
    EXPECT_EQ (dumpOnly (rig.block (notes.set, 0.0, 1.0, 2048), "E1"), expected);

    // A flat curve sends nothing further.
    TestNotes flat ({ makeNote (1, 60, 0.0, 8.0) });
    EngineRig flatRig;
    flatRig.block (flat.set, 0.0, 1.0, 2048);
    // The whole buffer is checked, so unchanged pressure, slide and pan have to stay quiet as well
    // as the bend.
    EXPECT_TRUE (flatRig.block (flat.set, 1.0, 2.0, 2048).isEmpty());
}

TEST (PlaybackEngineMpe, FifteenthNoteStealsTheEarliestWithCentredBendBeforeItsExpression)
{
    std::vector<model::NoteData> list;
    for (int i = 1; i <= 15; ++i)
        list.push_back (makeNote (i, 60 + i, i / 64.0, 8.0));
    TestNotes notes (list);
    EngineRig rig;

    const auto& midi = rig.block (notes.set, 0.0, 1.0, 1024);
    const auto lines = dump (midi);
    // The fifteenth note starts at 15/64 x 1024 = sample 240. The other notes are flat and outlast
    // the block, so nothing follows its note-on and the last seven messages are the steal.
    const Lines tail (lines.end() - 7, lines.end());
    // The first centred bend belongs to the stolen note and comes before its release, which has
    // velocity 0; the second is the new note's own pitch of 0. The release has to precede the new
    // expression, since both notes use channel 2.
    EXPECT_EQ (tail, (Lines { "239: E1 00 40", "239: 81 3D 00", "239: E1 00 40", "239: D1 7F", "239: B1 4A 3F",
                              "239: B1 0A 3F", "240: 91 4B 64" }));
    EXPECT_EQ (rig.engine.activeVoiceCount(), 14);
    EXPECT_EQ (rig.engine.noteIdOnChannel (2), 15);
}

TEST (PlaybackEngineMpe, ANoteStartingWhereAnotherEndsOnItsChannelFollowsItsRelease)
{
    struct Case
    {
        const char* name;
        double blockStart, blockEnd;
        Lines channel2;
    };
    // The new note bends a semitone up (8192 + 8192 / 48 = 8363: E1 2B 41).
    const Lines expression { "E1 2B 41", "D1 7F", "B1 4A 3F", "B1 0A 3F" };
    const auto at = [] (int sample, const Lines& messages) {
        Lines out;
        for (const auto& m : messages)
            out.push_back (std::to_string (sample) + ": " + m);
        return out;
    };
    // Release velocity tells the two cases apart: 40 hex for a note that reached its end, 00 for
    // one whose voice was taken. In the second case beat 2 lies at 0.01 / 0.06 x 512 = sample 85,
    // so the expression, and with it the steal, falls on 84, just before the old note would have
    // ended.
    const Case cases[] = {
        // The ending note is let go at the block's start, its voice is free and taken again.
        { "a block starting on the beat", 2.0, 3.0,
          concat (concat ({ "0: 81 28 40" }, at (0, expression)), { "1: 91 46 64" }) },
        // Inside a block the ending note still sounds: the new note takes its voice from it.
        { "a block across the beat", 1.99, 2.05,
          concat (concat ({ "84: E1 00 40", "84: 81 28 00" }, at (84, expression)), { "85: 91 46 64" }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<model::NoteData> list { makeNote (1, 40, 0.0, 2.0) };
        // Thirteen long notes beside the first fill all fourteen voices, so the new note can only
        // go to channel 2.
        for (int i = 2; i <= 14; ++i) // every other voice busy
            list.push_back (makeNote (i, 48 + i, 0.01 * i, 8.0));
        auto next = makeNote (15, 70, 2.0, 1.0);
        next.pitchPoints = { glimmerkey::test::pitchPoint (0.0, 1.0), glimmerkey::test::pitchPoint (1.0, 1.0) };
        list.push_back (next);
        TestNotes notes (list);
        EngineRig rig;
        rig.block (notes.set, 0.0, 1.0, 512);
        // Runs up to the start of the block under test, so that it continues playback and is not
        // taken for a jump.
        rig.block (notes.set, 1.0, c.blockStart, 512);
        Lines channel2;
        // A line reads "84: E1 00 40": three places after the colon stands the second digit of the
        // status byte, and 1 means channel 2.
        for (const auto& line : dump (rig.block (notes.set, c.blockStart, c.blockEnd, 512)))
            if (line[line.find (':') + 3] == '1')
                channel2.push_back (line);
        EXPECT_EQ (channel2, c.channel2);
        EXPECT_EQ (rig.engine.noteIdOnChannel (2), 15);
    }
}

TEST (PlaybackEngineMpe, ANoteEndingInsideABlockEndsAtItsOwnSampleNotAtTheNextBlock)
{
    auto bent = makeNote (1, 60, 0.0, 1.5);
    bent.pitchPoints = { glimmerkey::test::pitchPoint (0.0, 0.0), glimmerkey::test::pitchPoint (1.0, 2.0) };
    // A value unlike the default 40 hex and the 00 of a cut note, so the expected 1E can only come
    // from the note itself.
    bent.releaseVelocity = 30;
    TestNotes notes ({ bent });
    EngineRig rig;
    rig.block (notes.set, 0.0, 1.0, 512);
    // Beat 1.5 is half-way through the block from 1 to 2: sample 256, with the release velocity.
    const auto lines = dump (rig.block (notes.set, 1.0, 2.0, 512));
    const auto off = std::find (lines.begin(), lines.end(), "256: 81 3C 1E");
    ASSERT_NE (off, lines.end()) << "the note-off goes out where the note ends";
    // The pitch curve is sampled at steps through the whole block, so without a stop at the note's
    // end further bends would follow on the channel.
    for (auto later = off + 1; later != lines.end(); ++later)
        EXPECT_NE (later->substr (later->find (':') + 2, 2), "E1") << "no bend after its end: " << *later;
    EXPECT_EQ (rig.engine.activeVoiceCount(), 0);
    EXPECT_TRUE (dumpOnly (rig.block (notes.set, 2.0, 3.0, 512), "8").empty()) << "and never again";
}

TEST (PlaybackEngineMpe, LoopWrapResynchronises)
{
    struct Case
    {
        bool keepVoices;
        Lines expected;
    };
    // At beat 0 only note 60 sounds; note 64 starts at beat 2 and is cut with velocity 0 either
    // way. Without keeping voices, note 60 is cut too and starts again on channel 4, because the
    // rotation has moved past channels 2 and 3.
    const Case cases[] = {
        // The note that sounds again at the loop start keeps its voice; the other is cut.
        { true, { "0: 82 40 00" } },
        { false, { "0: 81 3C 00", "0: 82 40 00", "0: E3 00 40", "0: D3 7F", "0: B3 4A 3F", "0: B3 0A 3F", "1: 93 3C 64" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keepVoices);
        TestNotes notes ({ makeNote (1, 60, 0.0, 4.0), makeNote (2, 64, 2.0, 2.0) });
        EngineRig rig;
        rig.engine.setKeepVoicesOnResync (c.keepVoices);
        // Starting in the middle of both notes picks them up as already sounding.
        rig.block (notes.set, 3.0, 3.5, 256);
        EXPECT_EQ (rig.engine.activeVoiceCount(), 2);
        EXPECT_EQ (dump (rig.block (notes.set, 0.0, 0.5, 256)), c.expected);
    }
}

TEST (PlaybackEngineMpe, EditsWhilePlaying)
{
    struct Case
    {
        const char* name;
        bool hold;
        double newStart; // -1: deleted
        Lines expected;
    };
    // The play head is at beat 1. A start of 2.0 leaves it uncovered, whereas 0.5 with the length
    // of 4 still covers it, so the voice goes on without a message. A note moved away is released
    // with its normal velocity, 40 hex, a deleted one with 0.
    const Case cases[] = {
        { "moved away without hold", false, 2.0, { "0: 81 3C 40" } },
        { "moved away while dragging", true, 2.0, {} },
        { "resized but still covering", false, 0.5, {} },
        { "deleted", false, -1.0, { "0: 81 3C 00" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestNotes notes ({ makeNote (1, 60, 0.0, 4.0) });
        EngineRig rig;
        rig.engine.setHoldDuringDrag (c.hold);
        rig.block (notes.set, 0.0, 1.0, 256);
        if (c.newStart < 0)
            notes.notes.clear();
        else
            notes.notes[0].startBeat = c.newStart;
        notes.refresh();
        EXPECT_EQ (dump (rig.block (notes.set, 1.0, 1.5, 256)), c.expected);
    }
}

TEST (PlaybackEngineMpe, TheDragsLastMoveIsHeldWhenTheReleaseComesBeforeTheNextBlock)
{
    // The roll drags the note, and its release moves it once more and ends the hold between two
    // blocks: that last move is held too; only a move made after a whole block without a drag
    // cuts the note.
    for (const bool anotherBlockBetween : { false, true })
    {
        SCOPED_TRACE (anotherBlockBetween ? "a block without the drag before the move" : "the move and the release together");
        TestNotes notes ({ makeNote (1, 60, 0.0, 4.0) });
        EngineRig rig;
        rig.block (notes.set, 0.0, 1.0, 256);
        rig.engine.setHoldDuringDrag (true);
        rig.block (notes.set, 1.0, 1.5, 256);
        // The hold outlasts this call by one block: an edit seen by the very next render still
        // counts as part of the drag.
        rig.engine.setHoldDuringDrag (false);
        if (anotherBlockBetween)
            rig.block (notes.set, 1.5, 2.0, 256);
        notes.notes[0].startBeat = 3.0;
        notes.refresh();
        // Continues where the last block ended in both cases; a gap would cause a
        // resynchronisation and hide what is tested.
        const double at = anotherBlockBetween ? 2.0 : 1.5;
        EXPECT_EQ (dump (rig.block (notes.set, at, at + 0.5, 256)), anotherBlockBetween ? Lines { "0: 81 3C 40" } : Lines {});
        // In the held case the voice survives although the hold is over and the note now starts at
        // beat 3. In the cut case the block from 2.5 to 3.0 is silent because a block's end beat
        // does not belong to it.
        EXPECT_TRUE (dump (rig.block (notes.set, at + 0.5, at + 1.0, 256)).empty()) << "the held note plays on to its new end";
    }
}

TEST (PlaybackEngineMpe, ChangedBendRangeIsSentAgainBeforeTheNextNotes)
{
    TestNotes notes ({ makeNote (1, 60, 1.0, 1.0) });
    EngineRig rig;
    rig.block (notes.set, 0.0, 1.0, 256);
    // Changing the range alone makes the full opening set go out again, this time with 18 hex (24
    // semitones) for the member channels.
    rig.engine.setMpeBendRange (24);
    const auto lines = dump (rig.block (notes.set, 1.0, 2.0, 256));
    const auto ranges = firstBlockRangeMessages (24);
    // Has to hold before the comparison below, which reads as many lines as the range set has.
    ASSERT_GT (lines.size(), ranges.size());
    EXPECT_EQ (Lines (lines.begin(), lines.begin() + (long) ranges.size()), ranges);
    EXPECT_EQ (lines.back(), "1: 91 3C 64");

    // A stop makes the member ranges go out again, without the configuration message.
    juce::MidiBuffer stopMidi;
    rig.engine.stop (stopMidi);
    EXPECT_EQ (dump (stopMidi), (Lines { "0: 81 3C 00" }));
    const auto after = dump (rig.block (notes.set, 1.5, 2.0, 256));
    EXPECT_EQ (after.front(), "0: B0 65 00");
    // The third message tells which group came first: 06 00 is the manager's bend range, whereas
    // the configuration would have put 06 0E here.
    EXPECT_EQ (after[2], "0: B0 06 00");
}

TEST (PlaybackEngineMpe, PressureFollowsEditsAndModulationOnly)
{
    auto plain = makeNote (1, 60, 0.0, 4.0);
    plain.pressurePoints = { test::automationPoint (0.0, 1.0), test::automationPoint (1.0, 0.0) };
    TestNotes notes ({ plain });
    EngineRig rig;
    rig.block (notes.set, 0.0, 1.0, 512);
    // Not hand-edited: the start pressure is sent once, never again.
    EXPECT_TRUE (dumpOnly (rig.block (notes.set, 1.0, 2.0, 512), "D").empty());

    // From now on the curve is followed. Beat 2 is half-way through the note, where the pressure
    // has fallen from 1.0 to 0.5.
    notes.notes[0].pressureEdited = true;
    notes.refresh();
    const auto edited = dumpOnly (rig.block (notes.set, 2.0, 3.0, 512), "D1");
    ASSERT_FALSE (edited.empty());
    EXPECT_EQ (edited.front(), "0: D1 40"); // 0.5 x 127 = 63.5, rounded half to even

    // An override from the modulation block replaces the curve.
    rig.engine.globalModulation().pressureOverride = true;
    // Given in MIDI units, not as 0 to 1: 100 goes out as 64 hex, and only once, because it does
    // not change within the block.
    rig.engine.globalModulation().pressureOverrideValue = 100.0f;
    EXPECT_EQ (dumpOnly (rig.block (notes.set, 3.0, 3.5, 512), "D1"), (Lines { "0: D1 64" }));
}

TEST (PlaybackEngineMpe, ModulationShiftsPitchAndVelocity)
{
    TestNotes notes ({ makeNote (1, 60, 0.5, 1.0), makeNote (7, 62, 0.5, 1.0) });
    EngineRig rig;
    rig.engine.globalModulation().velocityOffset = 10.0f;
    rig.engine.globalModulation().pitchOffset = 1.0f;
    rig.block (notes.set, 0.0, 1.0, 512);
    const auto& midi = rig.midi;
    // The notes' velocity of 100 plus the offset of 10 is 110, or 6E hex.
    EXPECT_EQ (dumpOnly (midi, "9"), (Lines { "256: 91 3C 6E", "256: 92 3E 6E" }));
    // The start expression takes no modulation; the next curve point adds a semitone of 48.
    EXPECT_EQ (dumpOnly (midi, "E1"), (Lines { "255: E1 00 40", "288: E1 2B 41" }));

    // With lanes enabled, note-on velocity comes from the note's lane block.
    EngineRig lanes;
    lanes.engine.setLanesEnabled (true);
    lanes.engine.laneModulation (0).velocityOverride = true;
    // Beyond the MIDI range on purpose: it is limited to 127 (7F). The global offset alone would
    // have given 6E, so the result shows that the lane's block was read.
    lanes.engine.laneModulation (0).velocityOverrideValue = 300.0f;
    lanes.engine.globalModulation().velocityOffset = 10.0f;
    lanes.block (notes.set, 0.0, 1.0, 512);
    EXPECT_EQ (dumpOnly (lanes.midi, "9"), (Lines { "256: 91 3C 7F", "256: 92 3E 7F" }));
}

TEST (PlaybackEngineMpe, GhostedAndUnsoloedNotesStaySilent)
{
    auto ghost = makeNote (1, 60, 0.5, 1.0);
    ghost.ghosted = true;
    auto soloed = makeNote (2, 62, 0.5, 1.0);
    soloed.solo = true;
    TestNotes notes ({ ghost, soloed, makeNote (3, 64, 0.5, 1.0) });
    EngineRig rig;
    // The engine is told the number of soloed notes separately from the notes' own solo flags.
    rig.engine.setSoloCount (1);
    // The one audible note gets channel 2, the first member channel, so the silent notes did not
    // use up a voice.
    EXPECT_EQ (dumpOnly (rig.block (notes.set, 0.0, 1.0, 512), "9"), (Lines { "256: 91 3E 64" }));
}

TEST (PlaybackEngineMpe, StoppedTransportSilencesAndOutputModeChangeReleasesBothPaths)
{
    TestNotes notes ({ makeNote (1, 60, 0.0, 4.0) });
    EngineRig rig;
    rig.block (notes.set, 0.0, 1.0, 256);
    EXPECT_EQ (dump (rig.block (notes.set, 1.0, 2.0, 256, false)), (Lines { "0: 81 3C 00" }));
    // The release goes out once; further stopped blocks have nothing left to send.
    EXPECT_TRUE (rig.block (notes.set, 1.0, 2.0, 256, false).isEmpty());

    // Starts the note again, now on channel 3, so that the mode change below finds it sounding.
    rig.block (notes.set, 0.0, 1.0, 256);
    rig.engine.setOutputMode (1);
    const auto lines = dump (rig.block (notes.set, 1.0, 2.0, 256));
    ASSERT_GE (lines.size(), 2u);
    // All notes off on channel 1 covers the single-channel mode, and the release after it covers
    // the MPE voice.
    EXPECT_EQ (lines[0], "0: B0 7B 00");
    EXPECT_EQ (lines[1], "0: 82 3C 00"); // silencing kept the rotation cursor
}

TEST (PlaybackEngineMpe, PlaysPublishedSnapshotsOfASequence)
{
    model::NoteSequence sequence;
    const int id = sequence.addNote (makeNote (0, 60, 0.5, 0.25));
    EngineRig rig;
    rig.engine.prepare();

    {
        // The engine reads the set through the reader, so the reader must live until the render is
        // done; its scope ends before the sequence is edited.
        model::NoteSnapshotReader reader;
        sequence.readSnapshotForAudio (reader);
        rig.midi.clear();
        rig.engine.render (rig.midi, *reader.get(), 0.0, 1.0, 512, true);
    }
    EXPECT_EQ (dumpOnly (rig.midi, "9"), (Lines { "256: 91 3C 64" }));
    EXPECT_EQ (rig.engine.noteIdOnChannel (2), id);

    sequence.removeNote (id);
    // The removal reaches the engine through a snapshot read after it, hence a second reader.
    model::NoteSnapshotReader reader;
    sequence.readSnapshotForAudio (reader);
    rig.midi.clear();
    rig.engine.render (rig.midi, *reader.get(), 0.5, 0.6, 64, true);
    EXPECT_EQ (dump (rig.midi), (Lines { "0: 81 3C 00" }));
}
