/*
 * Drives a clip player block by block and checks the note events it puts into a MIDI buffer. The
 * fixture owns both the player and the note list, so a test can edit the notes between two blocks
 * while the player remembers what is sounding. Positions are passed in explicitly: following on
 * from the last block continues, and a jump restarts.
 */
#include "processor/triggers/TriggerClipPlayer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey::processor;
using glimmerkey::model::NoteData;

namespace
{
NoteData clipNote (int key, double start, double length, int velocity = 100)
{
    NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = velocity;
    return n;
}

struct Event
{
    bool on;
    int note;
    int sample;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> out;
    for (const auto m : midi)
    {
        const auto msg = m.getMessage();
        // Checked here so that each test also proves the channel of each event it collects.
        EXPECT_EQ (msg.getChannel(), TriggerClipPlayer::clipChannel);
        out.push_back ({ msg.isNoteOn(), msg.getNoteNumber(), m.samplePosition });
    }
    return out;
}

/** Plays blocks of one beat at 480 samples per block. */
struct ClipFixture : ::testing::Test
{
    TriggerClipPlayer player;
    std::vector<NoteData> notes;

    // The list is referenced for the call, so edits made to the notes before it take effect in
    // this block. Returns the events in buffer order.
    std::vector<Event> block (double position, bool active = true)
    {
        juce::MidiBuffer midi;
        player.play (active, position, 1.0, 480, glimmerkey::model::PublishedNoteList::referencing (notes), midi);
        return eventsOf (midi);
    }
};
} // namespace

TEST_F (ClipFixture, NoteStartingAndEndingInOneBlockSendsBoth)
{
    // Beat 0.25 falls on sample 0.25 * 480 = 120 and the end at beat 0.75 on sample 360. Velocity
    // 200 is above the MIDI maximum of 127, and the note must still arrive as a note-on.
    notes = { clipNote (60, 0.25, 0.5, 200) };
    const auto e = block (0.0);
    ASSERT_EQ (e.size(), 2u);
    EXPECT_TRUE (e[0].on);
    EXPECT_EQ (e[0].sample, 120);
    EXPECT_FALSE (e[1].on);
    EXPECT_EQ (e[1].sample, 360);
}

TEST_F (ClipFixture, RelocatingIntoANoteStartsItAtSampleZeroWithItsOffset)
{
    notes = { clipNote (62, 0.0, 8.0) };
    block (0.0);
    EXPECT_TRUE (block (1.0).empty()); // still sounding, nothing new

    // The last block ended at beat 2, so beat 5 does not follow on. The offset is 5 beats because
    // the note began at beat 0.
    const auto e = block (5.0); // the host jumped
    ASSERT_EQ (e.size(), 2u);
    EXPECT_FALSE (e[0].on);      // the old voice stops ...
    EXPECT_TRUE (e[1].on);       // ... and the note starts again where the host now is
    EXPECT_EQ (e[1].sample, 0);
    EXPECT_DOUBLE_EQ (player.offsetFor (62), 5.0);
}

TEST_F (ClipFixture, DeletingASoundingNoteStopsItAtTheNextBlockStart)
{
    notes = { clipNote (64, 0.0, 4.0) };
    block (0.0);
    notes.clear();
    const auto e = block (1.0);
    ASSERT_EQ (e.size(), 1u);
    EXPECT_FALSE (e[0].on);
    EXPECT_EQ (e[0].sample, 0);
    EXPECT_FALSE (player.hasSoundingNote());
}

TEST_F (ClipFixture, AtMostSixteenStartAtOnceEarliestFirst)
{
    // Starts run backwards from 0.5 in steps of 0.01, so key 40 is the latest and key 59, at 0.31,
    // the earliest.
    for (int i = 0; i < 20; ++i)
        notes.push_back (clipNote (40 + i, 0.5 - i * 0.01, 4.0));
    const auto e = block (0.0);
    ASSERT_EQ (e.size(), 16u);
    // The four latest starts (the first four notes of the list) are the ones left out.
    for (const auto& ev : e)
        EXPECT_GE (ev.note, 44);
}

TEST_F (ClipFixture, StoppingSendsNoteOffsAndResetDoesNot)
{
    notes = { clipNote (60, 0.0, 4.0) };
    block (0.0);
    const auto stopped = block (1.0, false);
    ASSERT_EQ (stopped.size(), 1u);
    EXPECT_FALSE (stopped[0].on);

    block (0.0);
    // Reset forgets the voice without sending anything, so the stop that follows has no note left
    // to end.
    player.reset();
    EXPECT_FALSE (player.hasSoundingNote());
    EXPECT_TRUE (block (1.0, false).empty());
}
