// The block's MIDI as CLAP output events: plain MIDI events, or notes with expressions.
#include "processor/clap/ClapCapabilities.h"
#include "processor/clap/ClapNoteOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
/** One captured output event with the fields every test reads. */
struct Captured
{
    uint16_t type = 0;
    uint32_t time = 0;
    // The -1 defaults stand for "not carried by this event": a plain MIDI event leaves the id,
    // channel and key at -1, and only an expression event sets expressionId.
    int32_t noteId = -1, expressionId = -1;
    int channel = -1, key = -1;
    double value = 0.0; // velocity or expression value
    // Filled only for MIDI events; zero for notes and expressions.
    uint8_t midi[3] {};
};

/** A host output queue that records what is pushed; optionally full after `capacity` events. */
struct FakeQueue
{
    // Kept in push order, which the tests rely on when they index into it.
    std::vector<Captured> events;
    // The default never fills up; 0 refuses the very first event.
    size_t capacity = SIZE_MAX;
    // The context holds this object's own address, so a FakeQueue must stay where it was built: a
    // copy's callback would still record into the original.
    clapabi::OutputEvents queue { this, push };

    // Plays the host's side of the queue as a plain function pointer, finding its object again
    // through the context. It copies the fields out instead of keeping the header pointer, so a
    // captured event stays readable after the call returns.
    static bool push (const clapabi::OutputEvents* q, const clapabi::EventHeader* h)
    {
        auto& self = *static_cast<FakeQueue*> (q->context);
        // Checked before anything is recorded, so `events` never grows past `capacity`. With
        // capacity 0 the test is 0 >= 0, and the first push returns false.
        if (self.events.size() >= self.capacity)
            return false;
        Captured c;
        c.type = h->type;
        c.time = h->time;
        if (h->type == clapabi::eventNoteOn || h->type == clapabi::eventNoteOff)
        {
            // The header is only the common front part of an event, so the cast below is right
            // only if the sender filled in the full struct for this type; the size is the evidence
            // for that.
            EXPECT_EQ (h->size, sizeof (clapabi::NoteEvent));
            const auto& e = *reinterpret_cast<const clapabi::NoteEvent*> (h);
            c.noteId = e.noteId;
            c.channel = e.channel;
            c.key = e.key;
            c.value = e.velocity;
            EXPECT_EQ (e.portIndex, 0);
        }
        else if (h->type == clapabi::eventNoteExpression)
        {
            EXPECT_EQ (h->size, sizeof (clapabi::NoteExpressionEvent));
            const auto& e = *reinterpret_cast<const clapabi::NoteExpressionEvent*> (h);
            c.expressionId = e.expressionId;
            c.noteId = e.noteId;
            c.channel = e.channel;
            c.key = e.key;
            c.value = e.value;
        }
        else if (h->type == clapabi::eventMidi)
        {
            EXPECT_EQ (h->size, sizeof (clapabi::MidiEvent));
            std::memcpy (c.midi, reinterpret_cast<const clapabi::MidiEvent*> (h)->data, 3);
        }
        // An event of another type is recorded too, with just its type and time, so a stray event
        // still shows up in the tests that count `events`.
        self.events.push_back (c);
        return true;
    }

    // Returns copies in push order, so a result outlives a later `events.clear()` and its n-th
    // note-on can be paired with the n-th tuning.
    std::vector<Captured> ofType (uint16_t type) const
    {
        std::vector<Captured> out;
        for (const auto& e : events)
            if (e.type == type)
                out.push_back (e);
        return out;
    }

    std::vector<Captured> expressions (int32_t id) const
    {
        std::vector<Captured> out;
        for (const auto& e : ofType (clapabi::eventNoteExpression))
            if (e.expressionId == id)
                out.push_back (e);
        return out;
    }
};

// Starts each test with expression output already on and an empty queue. The output object lives
// through all the `run` calls of a test, so held notes, bends and controller values carry over
// from one block to the next.
struct ExpressionOutput : ::testing::Test
{
    ClapNoteOutput output;
    // Passed along on each `run`, so a changed field counts from the next block.
    ClapBlockSettings settings;
    FakeQueue queue;

    void SetUp() override
    {
        // This call has no queue to push to, so the switch shows up only in the next block. The
        // empty block below takes it, and the clear drops the all-notes-off messages it sends;
        // otherwise they would lead the first events of each test.
        output.setExpressionOutput (true);
        run ({}); // the form switch
        queue.events.clear();
    }

    // Sends one block. The messages get sample positions 0, 1, 2 and so on in the order listed,
    // and `offset` is added to their times. An empty list still makes a block, which brings out
    // pending work such as a form switch or a reset.
    void run (std::initializer_list<juce::MidiMessage> messages, int offset = 0)
    {
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& m : messages)
            midi.addEvent (m, position++);
        output.addOutboundEvents (&queue.queue, midi, offset, settings);
    }
};
} // namespace

// The offset of -2 moves positions 0, 5 and 9 to 0, 3 and 7. JUCE counts channels from 1 and the
// status byte from 0, so a note-on on channel 3 is 0x92 and a program change on channel 2 is 0xc1.
TEST (ClapMidiForm, ShortMessagesBecomeMidiEventsAndSysexIsDropped)
{
    ClapNoteOutput output;
    FakeQueue queue;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::programChange (2, 7), 5);
    const juce::uint8 sysex[] { 0x01, 0x02 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, 2), 6);
    midi.addEvent (juce::MidiMessage::noteOff (3, 60), 9);

    output.addOutboundEvents (&queue.queue, midi, -2, {});

    ASSERT_EQ (queue.events.size(), 3u);
    for (const auto& e : queue.events)
        EXPECT_EQ (e.type, clapabi::eventMidi);
    EXPECT_EQ (queue.events[0].time, 0u); // 0 - 2 is held at 0
    EXPECT_EQ (queue.events[0].midi[0], 0x92);
    EXPECT_EQ (queue.events[1].time, 3u);
    EXPECT_EQ (queue.events[1].midi[0], 0xc1);
    EXPECT_EQ (queue.events[1].midi[1], 7);
    EXPECT_EQ (queue.events[1].midi[2], 0); // padded
    EXPECT_EQ (queue.events[2].time, 7u);
    EXPECT_FALSE (output.isExpressionModeActive());
}

TEST (ClapMidiForm, NullOrFullQueueIsHarmless)
{
    ClapNoteOutput output;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // No events can be inspected here; returning from the call is the check.
    output.addOutboundEvents (nullptr, midi, 0, {});
    FakeQueue full;
    full.capacity = 0;
    output.addOutboundEvents (&full.queue, midi, 0, {});
    EXPECT_TRUE (full.events.empty());
}

TEST (ClapFormSwitch, TurningOnSendsAllNotesOffOnEveryChannelFirst)
{
    ClapNoteOutput output;
    FakeQueue queue;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    output.addOutboundEvents (&queue.queue, midi, 0, {}); // sounds as a MIDI-form note
    queue.events.clear();

    output.setExpressionOutput (true);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 127), 4);
    output.addOutboundEvents (&queue.queue, midi, 10, {});

    // Sixteen CC 123 messages, one per channel, then the note-on. More may follow it, such as the
    // note's tuning, hence "at least".
    ASSERT_GE (queue.events.size(), 17u);
    for (int ch = 0; ch < 16; ++ch)
    {
        const auto& e = queue.events[(size_t) ch];
        EXPECT_EQ (e.type, clapabi::eventMidi);
        // The sweep sits at the block's offset, 10, ahead of the note at 10 + 4 = 14, so it cannot
        // cut off the new note.
        EXPECT_EQ (e.time, 10u);
        EXPECT_EQ (e.midi[0], 0xb0 + ch);
        EXPECT_EQ (e.midi[1], 123);
        EXPECT_EQ (e.midi[2], 0);
    }
    const auto& on = queue.events[16];
    EXPECT_EQ (on.type, clapabi::eventNoteOn);
    EXPECT_EQ (on.time, 14u);
    EXPECT_EQ (on.channel, 1);
    EXPECT_EQ (on.key, 62);
    EXPECT_DOUBLE_EQ (on.value, 1.0);
    EXPECT_TRUE (output.isExpressionModeActive());

    // Turning off ends the tracked note; later blocks are MIDI again.
    queue.events.clear();
    output.setExpressionOutput (false);
    midi.clear();
    output.addOutboundEvents (&queue.queue, midi, 3, {});
    // Exactly one event: switching this way ends the tracked note by itself, without a sweep over
    // the channels.
    ASSERT_EQ (queue.events.size(), 1u);
    EXPECT_EQ (queue.events[0].type, clapabi::eventNoteOff);
    EXPECT_EQ (queue.events[0].noteId, on.noteId);
    EXPECT_EQ (queue.events[0].time, 3u);
    EXPECT_FALSE (output.isExpressionModeActive());
}

TEST_F (ExpressionOutput, NotesGetIdsInOrderAndATuningThatIncludesTheManagerBend)
{
    // Half of the upward travel: 4096 / 8192 * 2 = 1.0. It is sent in a block of its own, before
    // any note, so the value has to be remembered for the notes that follow.
    run ({ juce::MidiMessage::pitchWheel (1, 8192 + 4096) }); // manager: +1 semitone of 2
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 64), juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127) });

    const auto ons = queue.ofType (clapabi::eventNoteOn);
    ASSERT_EQ (ons.size(), 2u);
    // Ids count up across channels, not separately for each one.
    EXPECT_EQ (ons[1].noteId, ons[0].noteId + 1);
    EXPECT_NEAR (ons[0].value, 64 / 127.0, 1e-12);

    const auto tunings = queue.expressions (clapabi::expressionTuning);
    ASSERT_EQ (tunings.size(), 2u);
    EXPECT_EQ (tunings[0].noteId, ons[0].noteId);
    EXPECT_DOUBLE_EQ (tunings[0].value, 1.0); // member channel: manager bend as the base
    EXPECT_DOUBLE_EQ (tunings[1].value, 1.0); // the manager channel's own bend
}

TEST_F (ExpressionOutput, ManagerBendRetunesTheNotesOfEveryChannel)
{
    // Channel 3's wheel at 0 gives -8192 / 8192 * 48 = -48 semitones, which stays in force as the
    // base for the manager bend below.
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (3, 67, (juce::uint8) 100),
           juce::MidiMessage::pitchWheel (3, 0) }); // channel 3 at -48
    queue.events.clear();

    // One wheel message on channel 1 retunes both held notes: channel 2 to about 2.0 and channel 3
    // to about 2.0 - 48 = -46.0. The tunings come out in channel order, numbered from 0.
    run ({ juce::MidiMessage::pitchWheel (1, 16383) });
    const auto tunings = queue.expressions (clapabi::expressionTuning);
    ASSERT_EQ (tunings.size(), 2u);
    const double manager = (16383 - 8192) / 8192.0 * 2.0;
    EXPECT_EQ (tunings[0].channel, 1);
    EXPECT_NEAR (tunings[0].value, manager, 1e-9);
    EXPECT_EQ (tunings[1].channel, 2);
    EXPECT_NEAR (tunings[1].value, manager - 48.0, 1e-9);
}

TEST_F (ExpressionOutput, BendRangeFollowsTheOutputModeAndTuningIsClamped)
{
    struct Case { int mode; bool multi; int channel; int wheel; double expected; };
    const Case cases[] {
        { 1, false, 1, 16384 - 1, (8191 / 8192.0) * 12.0 }, // pitch-wheel mode: mono range
        { 0, true, 1, 0, -48.0 },                            // multi-channel: channel 1 is a member
        { 0, false, 5, 8192 + 2048, 12.0 },                  // MPE member: quarter of 48
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode * 100 + c.channel);
        settings.outputMode = c.mode;
        settings.multiChannel = c.multi;
        queue.events.clear();
        // Two tunings are expected: the one that comes with the note-on, then the one from the
        // wheel. The note-off comes last so that no held note reaches the next case.
        run ({ juce::MidiMessage::noteOn (c.channel, 60, (juce::uint8) 100), juce::MidiMessage::pitchWheel (c.channel, c.wheel),
               juce::MidiMessage::noteOff (c.channel, 60) });
        const auto tunings = queue.expressions (clapabi::expressionTuning);
        ASSERT_EQ (tunings.size(), 2u);
        EXPECT_NEAR (tunings[1].value, c.expected, 1e-9);
        // A channel's bend outlives its notes. Without this centring, the bend of the second case
        // on channel 1 would act as the manager bend in the third and shift its expected 12.0.
        run ({ juce::MidiMessage::pitchWheel (c.channel, 8192) });
    }

    settings = {};
    settings.mpeBendRange = 240.0;
    queue.events.clear();
    // The first wheel message finds no held note and sends nothing. The member bend alone comes to
    // 8191 / 8192 * 240, about 239.97, so the sum is held at 120.
    run ({ juce::MidiMessage::pitchWheel (1, 16383), juce::MidiMessage::noteOn (2, 60, (juce::uint8) 1),
           juce::MidiMessage::pitchWheel (2, 16383) });
    const auto tunings = queue.expressions (clapabi::expressionTuning);
    ASSERT_EQ (tunings.size(), 2u);
    EXPECT_DOUBLE_EQ (tunings[1].value, 120.0);
}

TEST_F (ExpressionOutput, SeventeenthNoteOnAChannelEndsTheOldest)
{
    // Keys 40 to 55 are sixteen notes, as many as one channel tracks.
    for (int key = 40; key < 56; ++key)
        run ({ juce::MidiMessage::noteOn (4, key, (juce::uint8) 100) });
    const auto firstId = queue.ofType (clapabi::eventNoteOn).front().noteId;
    queue.events.clear();

    // The note-off for the oldest must precede the new note-on, so that the channel never has more
    // than sixteen notes sounding.
    run ({ juce::MidiMessage::noteOn (4, 70, (juce::uint8) 100) });
    ASSERT_GE (queue.events.size(), 2u);
    EXPECT_EQ (queue.events[0].type, clapabi::eventNoteOff);
    EXPECT_EQ (queue.events[0].noteId, firstId);
    EXPECT_EQ (queue.events[0].key, 40);
    EXPECT_EQ (queue.events[1].type, clapabi::eventNoteOn);
    EXPECT_EQ (queue.events[1].key, 70);

    // CC123 ends the channel's sixteen notes and goes no further.
    queue.events.clear();
    // Now held are keys 41 to 55 and 70, again sixteen.
    run ({ juce::MidiMessage::allNotesOff (4) });
    EXPECT_EQ (queue.ofType (clapabi::eventNoteOff).size(), 16u);
    EXPECT_TRUE (queue.ofType (clapabi::eventMidi).empty());
}

TEST_F (ExpressionOutput, RetriggerAndNoteOffVelocity)
{
    // The second note-on for the same key first ends the running note, with velocity 0. The first
    // note-off then ends the second note with its own velocity, 127 / 127 = 1.0.
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90),
           juce::MidiMessage::noteOff (2, 60, (juce::uint8) 127), juce::MidiMessage::noteOff (2, 60, (juce::uint8) 127) });
    const auto ons = queue.ofType (clapabi::eventNoteOn);
    const auto offs = queue.ofType (clapabi::eventNoteOff);
    ASSERT_EQ (ons.size(), 2u);
    ASSERT_EQ (offs.size(), 2u); // the second note-off finds nothing
    EXPECT_EQ (offs[0].noteId, ons[0].noteId);
    EXPECT_DOUBLE_EQ (offs[0].value, 0.0);
    EXPECT_EQ (offs[1].noteId, ons[1].noteId);
    EXPECT_DOUBLE_EQ (offs[1].value, 1.0);
}

TEST_F (ExpressionOutput, ControllersBecomeExpressionsOnMemberChannelsAndMidiOnTheManager)
{
    struct Case { int value; double pan; };
    // Pan has two slopes so that 64 lands exactly in the middle: up to 64 it is value / 128 (32
    // gives 0.25), above it 0.5 + (value - 64) / 126 (127 gives 0.5 + 63 / 126 = 1.0). A plain
    // value / 127 would put 64 slightly off centre.
    const Case pans[] { { 64, 0.5 }, { 127, 1.0 }, { 0, 0.0 }, { 32, 0.25 }, { 65, 0.5 + 1 / 126.0 } };
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) });
    for (const auto& c : pans)
    {
        SCOPED_TRACE (c.value);
        queue.events.clear();
        run ({ juce::MidiMessage::controllerEvent (2, 10, c.value) });
        const auto e = queue.expressions (clapabi::expressionPan);
        ASSERT_EQ (e.size(), 1u);
        EXPECT_NEAR (e[0].value, c.pan, 1e-12);
    }

    queue.events.clear();
    run ({ juce::MidiMessage::controllerEvent (2, 74, 127), juce::MidiMessage::channelPressureChange (2, 127),
           juce::MidiMessage::aftertouchChange (2, 60, 64), juce::MidiMessage::controllerEvent (2, 101, 0),
           juce::MidiMessage::controllerEvent (2, 6, 48), juce::MidiMessage::controllerEvent (2, 1, 20) });
    EXPECT_DOUBLE_EQ (queue.expressions (clapabi::expressionBrightness).at (0).value, 1.0);
    // Channel pressure and the key's own aftertouch both arrive as the pressure expression, in the
    // order sent.
    const auto pressures = queue.expressions (clapabi::expressionPressure);
    ASSERT_EQ (pressures.size(), 2u);
    EXPECT_DOUBLE_EQ (pressures[0].value, 1.0);
    EXPECT_NEAR (pressures[1].value, 64 / 127.0, 1e-12);
    const auto midi = queue.ofType (clapabi::eventMidi); // only the mod wheel: RPN and data entry are dropped
    ASSERT_EQ (midi.size(), 1u);
    EXPECT_EQ (midi[0].midi[1], 1);

    // On the manager channel in MPE mode they stay MIDI.
    queue.events.clear();
    run ({ juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), juce::MidiMessage::controllerEvent (1, 74, 10),
           juce::MidiMessage::controllerEvent (1, 10, 10), juce::MidiMessage::channelPressureChange (1, 5) });
    // The three are CC 74, CC 10 and the channel pressure. The note itself still goes out as a
    // tracked note, with a tuning.
    EXPECT_EQ (queue.ofType (clapabi::eventMidi).size(), 3u);
    EXPECT_EQ (queue.ofType (clapabi::eventNoteExpression).size(), 1u); // the new note's tuning
}

TEST_F (ExpressionOutput, ANewNoteInheritsTheChannelsExpressionsUntilReset)
{
    run ({ juce::MidiMessage::channelPressureChange (3, 127), juce::MidiMessage::controllerEvent (3, 74, 0),
           juce::MidiMessage::controllerEvent (3, 10, 127), juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100) });
    // The controllers came before any note, so they send nothing themselves; their values follow
    // the note-on, with the tuning first. Brightness is sent although its value is 0, because the
    // channel was given one.
    ASSERT_EQ (queue.events.size(), 5u);
    EXPECT_EQ (queue.events[0].type, clapabi::eventNoteOn);
    EXPECT_EQ (queue.events[1].expressionId, clapabi::expressionTuning);
    EXPECT_EQ (queue.events[2].expressionId, clapabi::expressionPressure);
    EXPECT_EQ (queue.events[3].expressionId, clapabi::expressionBrightness);
    EXPECT_EQ (queue.events[4].expressionId, clapabi::expressionPan);
    EXPECT_DOUBLE_EQ (queue.events[4].value, 1.0);

    queue.events.clear();
    // CC 121 clears the remembered values and sends nothing, neither as MIDI nor for key 60, which
    // is still held. The tuning comes with each new note, even at 0.0.
    run ({ juce::MidiMessage::controllerEvent (3, 121, 0), juce::MidiMessage::noteOn (3, 62, (juce::uint8) 100) });
    ASSERT_EQ (queue.events.size(), 2u); // note-on and tuning only
    EXPECT_DOUBLE_EQ (queue.events[1].value, 0.0);
}

TEST_F (ExpressionOutput, AResetRequestEndsEveryTrackedNote)
{
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (9, 61, (juce::uint8) 100) });
    queue.events.clear();
    // Like the form switch, the request waits for the next block; its note-offs carry that block's
    // offset, 7.
    output.requestReset();
    run ({}, 7);
    const auto offs = queue.ofType (clapabi::eventNoteOff);
    ASSERT_EQ (offs.size(), 2u);
    EXPECT_EQ (offs[0].time, 7u);
    queue.events.clear();
    // A second empty block shows that the request is used up and no note is left to end.
    run ({});
    EXPECT_TRUE (queue.events.empty());
}

TEST (ClapCapabilitiesAnswers, DependOnDirectionHostAndPreference)
{
    ClapCapabilities caps;
    EXPECT_TRUE (caps.supportsClapNoteDialect (false));
    EXPECT_FALSE (caps.supportsClapNoteDialect (true));

    // The preference alone changes none of the answers: expressions need the host flag as well.
    caps.setClapNoteExpressionsPreference (true);
    EXPECT_FALSE (caps.supportsClapNoteExpressions()); // not in the one host that reads them
    EXPECT_FALSE (caps.prefersClapNoteDialect (false));

    caps.setClapHostIsBitwig (true);
    EXPECT_TRUE (caps.supportsClapNoteExpressions());
    EXPECT_TRUE (caps.prefersClapNoteDialect (false));
    EXPECT_FALSE (caps.prefersClapNoteDialect (true));
    EXPECT_TRUE (caps.carriesClapNoteExpressions (false));
    EXPECT_FALSE (caps.carriesClapNoteExpressions (true));

    // With the host flag still set, the note dialect stays preferred; only the expressions go away
    // with the preference.
    caps.setClapNoteExpressionsPreference (false);
    EXPECT_TRUE (caps.prefersClapNoteDialect (false));
    EXPECT_FALSE (caps.carriesClapNoteExpressions (false));
    EXPECT_FALSE (caps.supportsClapNoteExpressions());
}

TEST_F (ExpressionOutput, NotesSentWithExpressionsAreCountedForThePreferencesRow)
{
    EXPECT_EQ (output.expressionNotesSent(), 0);
    run ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100),
           juce::MidiMessage::noteOff (2, 60) });
    // Counts note-ons, so the note-off does not lower it.
    EXPECT_EQ (output.expressionNotesSent(), 2);
    output.setExpressionOutput (false);
    // The total also survives the switch back to MIDI: it stays at 2 and does not restart.
    run ({ juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100) }); // sent as MIDI: not counted
    EXPECT_EQ (output.expressionNotesSent(), 2);
}
