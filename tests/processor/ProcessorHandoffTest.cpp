/*
 * Posts to the processor's rings until they refuse, then drains them and compares the result with
 * what went in, which pins down capacity, order and what is dropped. The three MIDI rings share
 * one set of checks, while recorded notes and captured controllers are taken out one at a time.
 * Two tests run a real second thread with values built so that a lost, reordered or half-written
 * item breaks a simple equation. The transport region is checked for its change counter and for
 * consistent reads.
 */
#include "processor/ProcessorRings.h"
#include "model/TransportRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace glimmerkey::model;
using namespace glimmerkey::processor;

TEST (ProcessorRings, MidiRingsKeepRoomForReleasesWhenNoteOnsFloodThem)
{
    // A ring holds one message fewer than its slot count, so all the limits below start from slots
    // minus one.
    constexpr int usable = ProcessorRings::editorMidiSlots - 1;
    constexpr int noteOnRoom = usable - ProcessorRings::slotsKeptForReleases;

    // Gives the three rings one signature so the same checks run on each; the timed ring's stamp
    // is dropped here and has its own test.
    struct Ring
    {
        const char* name;
        std::function<bool (ProcessorRings&, const juce::MidiMessage&)> post;
        std::function<int (ProcessorRings&, std::vector<juce::MidiMessage>&)> drain;
    };
    const Ring rings[] = {
        { "editor", [] (ProcessorRings& r, const juce::MidiMessage& m) { return r.postEditorMidi (m); },
          [] (ProcessorRings& r, std::vector<juce::MidiMessage>& out)
          { return r.drainEditorMidi ([&] (const juce::MidiMessage& m) { out.push_back (m); }); } },
        { "timed", [] (ProcessorRings& r, const juce::MidiMessage& m) { return r.postTimedMidi (m); },
          [] (ProcessorRings& r, std::vector<juce::MidiMessage>& out)
          { return r.drainTimedMidi ([&] (const juce::MidiMessage& m, std::int64_t) { out.push_back (m); }); } },
        { "live", [] (ProcessorRings& r, const juce::MidiMessage& m) { return r.postLiveInput (m); },
          [] (ProcessorRings& r, std::vector<juce::MidiMessage>& out)
          { return r.drainLiveInput ([&] (const juce::MidiMessage& m) { out.push_back (m); }); } },
    };

    for (const auto& ring : rings)
    {
        SCOPED_TRACE (ring.name);
        ProcessorRings r;
        int accepted = 0;
        // Ends at the first refusal. The count doubles as the note number, wrapped to stay within
        // 0 to 127, so the first message out must be note 0.
        while (ring.post (r, juce::MidiMessage::noteOn (1, accepted % 128, (juce::uint8) 100)))
            ++accepted;
        EXPECT_EQ (accepted, noteOnRoom);

        // The kept slots still take what ends sound, up to the ring's last usable slot.
        EXPECT_TRUE (ring.post (r, juce::MidiMessage::noteOff (1, 5)));
        EXPECT_TRUE (ring.post (r, juce::MidiMessage::allNotesOff (1)));
        EXPECT_TRUE (ring.post (r, juce::MidiMessage::pitchWheel (1, 8192)));
        // Starts at 3 for the note-off, all-notes-off and pitch wheel just posted, which took kept
        // slots too.
        int releases = 3;
        while (ring.post (r, juce::MidiMessage::noteOff (1, 1)))
            ++releases;
        EXPECT_EQ (noteOnRoom + releases, usable);

        std::vector<juce::MidiMessage> out;
        EXPECT_EQ (ring.drain (r, out), usable);
        EXPECT_EQ (out.front().getNoteNumber(), 0);
        // With noteOnRoom note-ons at indexes 0 to noteOnRoom - 1, this index holds the first
        // message posted after them, the note-off.
        EXPECT_TRUE (out[(size_t) noteOnRoom].isNoteOff());
        // Draining frees the room, so a note-on is accepted again.
        EXPECT_TRUE (ring.post (r, juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1)));

        // A message too long to copy without allocating is refused.
        const juce::uint8 sysex[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
        // The ring holds a single message here, so the refusal comes from the length and not from
        // a lack of room.
        EXPECT_FALSE (ring.post (r, juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex))));
    }
}

TEST (ProcessorRings, TimedMessagesKeepTheStampTakenWhenPosted)
{
    ProcessorRings rings;
    // The value is also the posting index, and 0 to 99 fits a controller's 7-bit range, so the
    // drain can check the order by counting.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (rings.postTimedMidi (juce::MidiMessage::controllerEvent (1, 1, i)));
    std::int64_t previous = 0;
    int count = 0;
    rings.drainTimedMidi ([&] (const juce::MidiMessage& m, std::int64_t stamp)
                          {
                              EXPECT_EQ (m.getControllerValue(), count);
                              // Equal stamps are allowed, since two posts can fall on the same
                              // clock reading.
                              EXPECT_GE (stamp, previous);
                              EXPECT_GT (stamp, 0);
                              previous = stamp;
                              ++count;
                          });
    // Without this, a drain that delivered nothing would pass, because the checks above run inside
    // the callback.
    EXPECT_EQ (count, 100);
}

TEST (ProcessorRings, RecordedNotesFromBothProducers)
{
    ProcessorRings rings;
    NoteData note;
    note.noteNumber = 61;
    // Hands over a temporary copy, so note keeps its contents for the posts that follow.
    rings.postRecordedNoteFromAudio (NoteData (note));
    EXPECT_EQ (rings.notesPostedCount(), 0); // capture is off

    rings.setNoteCaptureOn (true);
    // Gives the note a vector to carry, to show that its points arrive along with the plain
    // fields.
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

    // The ring is empty here and nothing is taken during the loop, so it fills up: 255 of the 300
    // notes stay and 45 are dropped. The counter still goes from 2 to 302.
    for (int i = 0; i < 300; ++i)
        rings.postRecordedNoteFromAudio (NoteData (note));
    EXPECT_EQ (rings.notesPostedCount(), 302); // counted even when dropped
    int taken = 0;
    while (rings.takeRecordedNote (out))
        ++taken;
    EXPECT_EQ (taken, 255);
}

TEST (ProcessorRings, ControllerCaptureAcrossThreads)
{
    ProcessorRings rings;
    constexpr int total = 20000;
    std::thread audio ([&]
                       {
                           // Retries the same event while the ring is full, so none is skipped.
                           // The index travels as the beat, and the reader can then spot a gap, a
                           // repeat or a swap.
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
    // These are the values a new region already holds, so nothing is written and the counter stays
    // at 0.
    region.setCycleRegion (false, 0.0, 0.0);
    EXPECT_EQ (region.sequence(), 0);
    region.setCycleRegion (true, 4.0, 8.0);
    EXPECT_EQ (region.sequence(), 2);
    region.setPlaybackRange (1.0, 9.0);
    // Repeats the call above with equal values; counting it as a write would give 6 instead of 4.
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
                            for (int i = 1; ! stop.load(); ++i)
                                region.setCycleRegion (true, i, i * 2.0);
                        });
    for (int i = 0; i < 100000; ++i)
    {
        const auto v = region.read();
        ASSERT_EQ (v.cycleEnd, v.cycleStart * 2.0);
    }
    // Must come before the join, as the writer loops until it sees the flag.
    stop = true;
    writer.join();
}
