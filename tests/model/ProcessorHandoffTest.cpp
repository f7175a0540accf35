/*
 * Exercises the structures that hand MIDI, recorded notes, transport ranges and activity stamps
 * from one part of the processor to another. The rings are bounded: a post to a full ring fails or
 * drops the item instead of waiting, and draining makes room again. Two tests run a real second
 * thread, one checking that ring items arrive complete and in order, the other that a region is
 * read as one consistent copy.
 */
#include "model/InputActivityTable.h"
#include "model/ProcessorRings.h"
#include "model/TransportRegion.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey::model;

TEST (ProcessorRings, MidiRingsHoldOneLessThanTheirSlots)
{
    ProcessorRings rings;
    // 32 slots hold 31 messages, so the post of note 99 is refused and the 31 already queued stay
    // untouched.
    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE (rings.postEditorMidi (juce::MidiMessage::noteOn (1, i, (juce::uint8) 100)));
    EXPECT_FALSE (rings.postEditorMidi (juce::MidiMessage::noteOn (1, 99, (juce::uint8) 100)));

    std::vector<int> notes;
    EXPECT_EQ (rings.drainEditorMidi ([&] (const juce::MidiMessage& m) { notes.push_back (m.getNoteNumber()); }), 31);
    EXPECT_EQ (notes.front(), 0);
    EXPECT_EQ (notes.back(), 30);
    EXPECT_TRUE (rings.postEditorMidi (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1)));

    // The same rule with 256 slots. The remainder by 128 keeps the controller value within MIDI's
    // 0 to 127.
    for (int i = 0; i < 255; ++i)
        EXPECT_TRUE (rings.postTimedMidi (juce::MidiMessage::controllerEvent (1, 1, i % 128)));
    EXPECT_FALSE (rings.postTimedMidi (juce::MidiMessage::controllerEvent (1, 1, 0)));
    std::int64_t previous = 0;
    int count = 0;
    rings.drainTimedMidi ([&] (const juce::MidiMessage&, std::int64_t stamp)
                          {
                              // Equal stamps are accepted, since several messages may be posted
                              // within one step of the clock.
                              EXPECT_GE (stamp, previous);
                              EXPECT_GT (stamp, 0);
                              previous = stamp;
                              ++count;
                          });
    EXPECT_EQ (count, 255);

    // A message too long to copy without allocating is refused.
    const juce::uint8 sysex[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    EXPECT_FALSE (rings.postEditorMidi (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex))));
}

TEST (ProcessorRings, RecordedNotesFromBothProducers)
{
    ProcessorRings rings;
    NoteData note;
    note.noteNumber = 61;
    // With capture off the note is not queued either: the first one taken below has the three
    // points that this one lacks.
    rings.postRecordedNoteFromAudio (NoteData (note));
    EXPECT_EQ (rings.notesPostedCount(), 0); // capture is off

    rings.setNoteCaptureOn (true);
    note.pitchPoints.resize (3);
    rings.postRecordedNoteFromAudio (NoteData (note));
    note.noteNumber = 62;
    rings.postRecordedNoteFromMessageThread (note);
    EXPECT_EQ (rings.notesPostedCount(), 2);

    NoteData out;
    ASSERT_TRUE (rings.takeRecordedNote (out));
    EXPECT_EQ (out.noteNumber, 61);
    EXPECT_EQ (out.pitchPoints.size(), 3u);
    ASSERT_TRUE (rings.takeRecordedNote (out));
    EXPECT_EQ (out.noteNumber, 62);
    EXPECT_FALSE (rings.takeRecordedNote (out));

    for (int i = 0; i < 300; ++i)
        rings.postRecordedNoteFromAudio (NoteData (note));
    EXPECT_EQ (rings.notesPostedCount(), 302); // counted even when dropped
    int taken = 0;
    while (rings.takeRecordedNote (out))
        ++taken;
    // Of the 300 notes 255 fit and 45 are dropped, so the posted count does not tell how many are
    // waiting.
    EXPECT_EQ (taken, 255);
}

TEST (ProcessorRings, ControllerCaptureAcrossThreads)
{
    ProcessorRings rings;
    constexpr int total = 20000;
    std::thread audio ([&]
                       {
                           // The producer retries the same event while the ring is full, so the
                           // reader must get beats 0 to 19999 without a gap, repeat or swap.
                           for (int i = 0; i < total; ++i)
                               while (! rings.postCapturedController ({ 1, 1, (double) i, 0.5 }))
                                   std::this_thread::yield();
                       });
    int expected = 0;
    CapturedControllerEvent e;
    while (expected < total)
    {
        if (rings.takeCapturedController (e))
        {
            ASSERT_EQ (e.beat, (double) expected);
            ++expected;
        }
    }
    audio.join();
}

TEST (TransportRegion, WritesAdvanceTheCounterByTwo)
{
    TransportRegion region;
    EXPECT_EQ (region.sequence(), 0);
    region.setCycleRegion (false, 0.0, 0.0);
    // Writing the values already held is not a change and leaves the counter alone, as does the
    // repeated playback range below.
    EXPECT_EQ (region.sequence(), 0);
    region.setCycleRegion (true, 4.0, 8.0);
    EXPECT_EQ (region.sequence(), 2);
    region.setPlaybackRange (1.0, 9.0);
    region.setPlaybackRange (1.0, 9.0);
    EXPECT_EQ (region.sequence(), 4);

    const auto v = region.read();
    EXPECT_TRUE (v.cycleOn);
    EXPECT_EQ (v.cycleStart, 4.0);
    EXPECT_EQ (v.cycleEnd, 8.0);
    EXPECT_EQ (v.playbackRangeEnd, 9.0);
}

TEST (TransportRegion, ReaderNeverSeesATornCopy)
{
    TransportRegion region;
    std::atomic<bool> stop { false };
    std::thread writer ([&]
                        {
                            // Each write makes the end twice the start, so a copy mixing two
                            // writes would break the ratio. The initial zeros satisfy it too.
                            for (int i = 1; ! stop.load(); ++i)
                                region.setCycleRegion (true, i, i * 2.0);
                        });
    for (int i = 0; i < 100000; ++i)
    {
        const auto v = region.read();
        ASSERT_EQ (v.cycleEnd, v.cycleStart * 2.0);
    }
    // Must come before the join, because the writer loops until it sees the flag.
    stop = true;
    writer.join();
}

TEST (InputActivity, StampsPerDeviceAndKind)
{
    InputActivityTable table;
    table.setDevices ({ "Keys", "Pads" });
    table.stamp ("Keys", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    table.stamp ("Keys", juce::MidiMessage::pitchWheel (1, 100), 1500);
    table.stamp ("Nobody", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1500);

    EXPECT_EQ (table.msSinceInputActivity ("Keys", InputActivityTable::Table::anyMessage, 1600), 100);
    // The pitch wheel at 1500 counts as a message but not as musical, so this table still holds
    // the note-on at 1000: 1600 - 1000 = 600.
    EXPECT_EQ (table.msSinceInputActivity ("Keys", InputActivityTable::Table::musical, 1600), 600);
    EXPECT_EQ (table.msSinceInputActivity ("Pads", InputActivityTable::Table::anyMessage, 1600), -1);
    EXPECT_EQ (table.msSinceInputActivity ("Nobody", InputActivityTable::Table::anyMessage, 1600), -1);

    // The counter wraps: a stamp just before the wrap is still recent.
    table.stamp ("Pads", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0xfffffff0u);
    // In unsigned 32-bit arithmetic 0x10 - 0xfffffff0 is 0x20, that is 32 ms.
    EXPECT_EQ (table.msSinceInputActivity ("Pads", InputActivityTable::Table::musical, 0x10u), 0x20);

    table.setDevices ({ "Keys" });
    // Setting the devices clears the stamps, even for a device that stays in the list.
    EXPECT_EQ (table.msSinceInputActivity ("Keys", InputActivityTable::Table::anyMessage, 1600), -1);
}

TEST (PreviewState, OnlyRollAuditionsCountAsPreviewPlaying)
{
    PreviewState preview;
    preview.start (0);
    // A preview of kind 0 is running here but is not reported; kind 1 is, without also counting as
    // kind two.
    EXPECT_FALSE (preview.isPreviewPlaying());
    preview.start (1);
    EXPECT_TRUE (preview.isPreviewPlaying());
    EXPECT_FALSE (preview.isKindTwoPreviewPlaying());
    preview.stop();
    EXPECT_FALSE (preview.isPreviewPlaying());
}
