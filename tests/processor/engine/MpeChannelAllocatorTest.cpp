/*
 * Renders notes with the engine, passes each block's MIDI through the channel allocator and checks
 * which output channels the notes end up on. The engine gives every voice a channel of its own;
 * the allocator then rewrites the buffer so that the notes fall into a chosen output range. Both
 * keep state from block to block, so the tests render consecutive blocks on one rig and remap each
 * block once, right after its render.
 */
#include "EngineTestSupport.h"

#include "processor/engine/MpeChannelAllocator.h"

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
// Adds the allocator behind the engine: remapped() renders into the rig's own buffer and rewrites
// it there. The reference it returns is to that buffer, so the next call replaces the contents.
struct RemapRig : EngineRig
{
    juce::MidiBuffer& remapped (const processor::PlaybackNoteSet& notes, double start, double end, int samples)
    {
        block (notes, start, end, samples);
        allocator.remap (midi, notes, engine.mpeBendRange(), engine);
        return midi;
    }

    /** The 1-based channel of the first note-on or note-off of a note number. */
    static int channelOf (const juce::MidiBuffer& midi, int noteNumber, bool on)
    {
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            // getNoteNumber() reads a data byte whatever the message is, so the note-on or
            // note-off test is needed to keep controllers and bends from matching.
            if (m.getNoteNumber() == noteNumber && ((on && m.isNoteOn()) || (! on && m.isNoteOff())))
                return m.getChannel();
        }
        // Channels count from 1, so 0 can only mean that no such message was found.
        return 0;
    }

    processor::MpeChannelAllocator allocator;
};
} // namespace

TEST (MpeChannelAllocator, PrefersSilentChannelsThenTheRotationCursorAndSendsTheRangeOnce)
{
    TestNotes notes ({ makeNote (1, 60, 1.25, 4.0), makeNote (2, 62, 1.5, 4.0), makeNote (3, 64, 1.75, 4.0) });
    RemapRig rig;
    // A block without notes takes the engine's opening messages out of the way before the range is
    // narrowed to two channels.
    rig.remapped (notes.set, 0.0, 1.0, 512);
    rig.allocator.setRange (3, 4);

    // The first two notes find channels 3 and 4 silent. The third finds both busy and goes to
    // channel 3, where the rotation has come round again; it gets its bend and expression but not
    // the range messages (06 30, 48 semitones), which that channel already had.
    EXPECT_EQ (dump (rig.remapped (notes.set, 1.0, 2.0, 512)),
               (Lines { "127: E2 00 40", "127: D2 7F", "127: B2 4A 3F", "127: B2 0A 3F",
                        "127: B2 65 00", "127: B2 64 00", "127: B2 06 30", "127: B2 26 00", "128: 92 3C 64",
                        "255: E3 00 40", "255: D3 7F", "255: B3 4A 3F", "255: B3 0A 3F",
                        "255: B3 65 00", "255: B3 64 00", "255: B3 06 30", "255: B3 26 00", "256: 93 3E 64",
                        "383: E2 00 40", "383: D2 7F", "383: B2 4A 3F", "383: B2 0A 3F", "384: 92 40 64" }));

    // Releases on a stop follow each source channel to where its note went.
    juce::MidiBuffer stop;
    stop.ensureSize (1024);
    rig.engine.stop (stop);
    rig.allocator.remapStopMessages (stop, 48.0);
    // Notes 60 and 64 share output channel 3 but have different source channels, so each still
    // gets its own release.
    EXPECT_EQ (dump (stop), (Lines { "0: 82 3C 00", "0: 83 3E 00", "0: 82 40 00" }));
}

TEST (MpeChannelAllocator, ManagerRangeMessagesAreDroppedAndMembersMapIntoTheRange)
{
    TestNotes notes ({ makeNote (1, 60, 0.5, 1.0) });
    RemapRig rig;
    rig.allocator.setRange (5, 5);
    const auto& midi = rig.remapped (notes.set, 0.0, 1.0, 512);
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        EXPECT_TRUE (m.getChannel() == 1 || m.getChannel() == 5) << m.getDescription();
        // The manager channel may still carry other messages, such as its pitch bend; only its
        // controllers have to be gone.
        if (m.getChannel() == 1)
        {
            EXPECT_FALSE (m.isController()) << m.getDescription();
        }
    }
    EXPECT_EQ (dumpOnly (midi, "9"), (Lines { "256: 94 3C 64" }));
}

TEST (MpeChannelAllocator, NoteWithItsOwnOutputChannelGoesThere)
{
    auto note = makeNote (1, 60, 0.5, 1.0);
    note.outputChannel = 10;
    TestNotes notes ({ note, makeNote (2, 62, 0.5, 1.0) });
    RemapRig rig;
    // No range is set here: the second note takes the default range's first channel, while the
    // first ignores the range.
    const auto& midi = rig.remapped (notes.set, 0.0, 1.0, 512);
    EXPECT_EQ (RemapRig::channelOf (midi, 60, true), 10);
    EXPECT_EQ (RemapRig::channelOf (midi, 62, true), 1);
}

TEST (MpeChannelAllocator, StolenVoiceIsReleasedOnItsOldChannel)
{
    // Fourteen notes take every voice; the fifteenth, a block later, steals the first.
    std::vector<model::NoteData> list;
    for (int i = 1; i <= 14; ++i)
        list.push_back (makeNote (i, 60 + i, i / 64.0, 8.0));
    list.push_back (makeNote (15, 75, 1.0 + 15 / 64.0, 8.0));
    TestNotes notes (list);
    RemapRig rig;
    // Fifteen output channels for fourteen voices leave one silent, so the new note need not reuse
    // the stolen note's channel.
    rig.allocator.setRange (1, 15);
    // Kept as a number, because the next render overwrites the buffer it was read from.
    const int oldChannel = RemapRig::channelOf (rig.remapped (notes.set, 0.0, 1.0, 1024), 61, true);
    const auto& midi = rig.remapped (notes.set, 1.0, 2.0, 1024);
    const int newChannel = RemapRig::channelOf (midi, 75, true);
    // The engine has already given the voice to note 75, yet the release must go where note 61 was
    // sent.
    EXPECT_EQ (RemapRig::channelOf (midi, 61, false), oldChannel);
    EXPECT_NE (newChannel, oldChannel);
    // The new note's bend and expression precede its note-on on its own channel.
    const auto lines = dump (midi);
    const auto status = [] (int nibbleBase, int channel)
    { return juce::String::toHexString (nibbleBase + channel - 1).toUpperCase().toStdString(); };
    const Lines tail (lines.end() - 5, lines.end());
    EXPECT_EQ (tail, (Lines { "239: " + status (0xE0, newChannel) + " 00 40", "239: " + status (0xD0, newChannel) + " 7F",
                              "239: " + status (0xB0, newChannel) + " 4A 3F", "239: " + status (0xB0, newChannel) + " 0A 3F",
                              "240: " + status (0x90, newChannel) + " 4B 64" }));
}
