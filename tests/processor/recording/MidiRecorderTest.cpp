/*
 * Feeds short MIDI blocks to the recorder and checks the notes, curves, controllers and trace
 * lines that come out. Each block goes in with a context that gives its place on the timeline;
 * finished notes leave through a handoff, watched controllers through shared rings, and re-sent
 * note-ons through the output buffer. The learning of keys, controllers and cues is tested on
 * plain MIDI buffers with the same note helpers.
 */
#include "processor/recording/InputLearn.h"
#include "processor/recording/MidiRecorder.h"
#include "processor/triggers/TriggerPublisher.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey::processor;
using glimmerkey::model::NoteData;

namespace
{
/** Blocks of 0.5 beats at 480 samples; the transport plays from beat 0. */
struct RecorderFixture : ::testing::Test
{
    // Declared before the recorder, which is built on the rings and has to be destroyed before
    // them.
    glimmerkey::processor::ProcessorRings rings;
    std::unique_ptr<MidiRecorder> recorder = std::make_unique<MidiRecorder> (rings);
    // Kept between blocks; tests change it to stop the transport, jump or cycle.
    MidiRecorder::BlockContext ctx;
    juce::MidiBuffer output;

    RecorderFixture()
    {
        // At this scale sample 240 of a block lies 0.25 beats after its start.
        ctx.lengthBeats = 0.5;
        ctx.numSamples = 480;
        ctx.transportPlaying = true;
        output.ensureSize (4096);
        recorder->setRecording (true);
    }

    // Records one block and then moves the context on by 0.5 beats, even while the transport is
    // stopped. A test that needs a certain position sets ctx.startBeat just before the call.
    // Afterwards output holds what this block alone wrote.
    MidiRecorder::BlockResult block (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (const auto& [m, sample] : events)
            midi.addEvent (m, sample);
        output.clear();
        auto result = recorder->recordBlock (midi, output, ctx);
        ctx.startBeat += ctx.lengthBeats;
        return result;
    }

    // Moves out the notes that have ended so far. Notes still sounding are not among them, and a
    // second call returns just what ended since.
    std::vector<NoteData> drain()
    {
        std::vector<NoteData> notes;
        recorder->getHandoff().drain ([&notes] (NoteData&& n) { notes.push_back (std::move (n)); });
        return notes;
    }
};

juce::MidiMessage on (int ch, int note, int vel = 100) { return juce::MidiMessage::noteOn (ch, note, (juce::uint8) vel); }
juce::MidiMessage off (int ch, int note, int vel = 64) { return juce::MidiMessage::noteOff (ch, note, (juce::uint8) vel); }
} // namespace

TEST (RecordedCurve, ThinsReplacesAndHalves)
{
    RecordedCurve curve;
    curve.reserve();
    curve.add (0.0, 0.0, 0.015, 0.01);
    curve.add (0.1, 0.5, 0.015, 0.01);
    curve.add (0.101, 0.7, 0.015, 0.01); // closer than 0.003: replaces the last point
    ASSERT_EQ (curve.size(), 2u);
    EXPECT_DOUBLE_EQ (curve.back().value, 0.7);
    curve.add (0.11, 0.705, 0.015, 0.01); // too small a move too soon: dropped
    EXPECT_EQ (curve.size(), 2u);
    // The value moves by 0.005, as little as in the dropped point, so it is the time passed that
    // keeps this one.
    curve.add (0.2, 0.705, 0.015, 0.01); // far enough in time: kept
    EXPECT_EQ (curve.size(), 3u);

    RecordedCurve full;
    full.reserve();
    // append stores each point without thinning, which fills the curve exactly to its capacity.
    for (size_t i = 0; i < RecordedCurve::capacity; ++i)
        full.append ((double) i, (double) i);
    // The zero limits keep this point from being thinned, so it has to make room: the full curve
    // drops to half and the new point follows.
    full.add (1.0e6, 1.0, 0.0, 0.0);
    EXPECT_EQ (full.size(), RecordedCurve::capacity / 2 + 1);
    EXPECT_DOUBLE_EQ (full.getPoints()[1].beat, 2.0); // every second point went
}

TEST_F (RecorderFixture, MemberChannelNoteKeepsItsBendPressureAndSlide)
{
    block ({ { on (3, 64, 90), 0 } });
    // 4096 is half of the 8192 steps above centre, so half of 48 semitones. The second block
    // starts at beat 0.5.
    block ({ { juce::MidiMessage::pitchWheel (3, 8192 + 4096), 0 },          // +24 semitones at range 48
             { juce::MidiMessage::channelPressureChange (3, 100), 240 },
             { juce::MidiMessage::controllerEvent (3, 74, 20), 300 } });
    // The note-off lands at beat 1.0, the start of the third block, which gives the length of 1.0.
    block ({ { off (3, 64, 30), 0 } });

    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    const auto& n = notes[0];
    EXPECT_EQ (n.noteNumber, 64);
    EXPECT_EQ (n.velocity, 90);
    EXPECT_EQ (n.releaseVelocity, 30);
    EXPECT_DOUBLE_EQ (n.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 1.0);
    ASSERT_FALSE (n.pitchPoints.empty());
    EXPECT_NEAR (n.pitchPoints.back().pitch, 24.0, 1e-9);
    EXPECT_TRUE (n.pressureEdited);
    EXPECT_NEAR (n.pressurePoints.back().value, 100.0 / 127.0, 1e-9);
    EXPECT_TRUE (n.slideEdited);
    EXPECT_TRUE (n.panPoints.empty()); // pan is not recorded by default
    EXPECT_TRUE (n.rawTake); // take processing has not seen it yet
    for (const auto& p : n.pressurePoints)
    {
        EXPECT_GE (p.time, 0.0);
        EXPECT_LE (p.time, 1.0);
    }
}

TEST_F (RecorderFixture, ANoteWhosePressureNeverRoseKeepsTheDefaultCurve)
{
    block ({ { on (2, 60), 0 } });
    // A pressure of 1 out of 127 still counts as never having risen, so no curve is stored.
    block ({ { juce::MidiMessage::channelPressureChange (2, 1), 0 }, { off (2, 60), 100 } });
    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_TRUE (notes[0].pressurePoints.empty());
    EXPECT_FALSE (notes[0].pressureEdited);
    EXPECT_TRUE (notes[0].pitchPoints.empty());
}

TEST_F (RecorderFixture, KeyHeldBeforeRecordingStartsIsRecordedFromTheBlockStartAndSentAgain)
{
    // The transport stands still, so the key is remembered as held but no note is started.
    ctx.transportPlaying = false;
    block ({ { on (2, 67, 77), 10 } });
    ctx.transportPlaying = true;
    // Replaces the position that the helper had moved on.
    ctx.startBeat = 4.0;
    const auto result = block ({});
    ASSERT_EQ (result.numResent, 1);
    // A key is packed as the note in the low byte and the channel above it: 67 + 2 * 256 = 579.
    EXPECT_EQ (result.resentKeys[0], 67 | (2 << 8));
    ASSERT_EQ (output.getNumEvents(), 1);
    // The key is sent again at the first sample, where its recorded note also starts.
    EXPECT_EQ ((*output.begin()).samplePosition, 0);
    EXPECT_TRUE ((*output.begin()).getMessage().isNoteOn());

    block ({ { off (2, 67), 0 } });
    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 4.0);
    EXPECT_EQ (notes[0].velocity, 77);
}

TEST_F (RecorderFixture, TheStartCountersSayWhichKeyWasHeldAndTheClosedCountFollowsTheNotes)
{
    ctx.transportPlaying = false;
    block ({ { on (3, 61), 10 } });
    // Recording is armed, but a start is counted only once the transport plays as well.
    EXPECT_EQ (recorder->getRecordStartCount(), 0);
    ctx.transportPlaying = true;
    block ({});
    EXPECT_EQ (recorder->getRecordStartCount(), 1);
    EXPECT_EQ (recorder->getRecordStartKey(), 61 | (3 << 8));
    // Closes the held key and a short note that begins and ends within the block, so both counters
    // reach 2.
    block ({ { off (3, 61), 0 }, { on (1, 60), 5 }, { off (1, 60), 9 } });
    EXPECT_EQ (recorder->getNotesClosed(), 2);
    EXPECT_EQ (recorder->getNoteOffsSeen(), 2);

    ctx.transportPlaying = false;
    block ({});
    ctx.transportPlaying = true;
    block ({}); // a new start with nothing held
    EXPECT_EQ (recorder->getRecordStartCount(), 2);
    // -1 says that no key was held at this start; the earlier key is not left standing.
    EXPECT_EQ (recorder->getRecordStartKey(), -1);
}

TEST_F (RecorderFixture, ACycleWrapEndsTheNoteAtTheCycleEndAndContinuesWithItsLastValues)
{
    ctx.cycleOn = true;
    ctx.cycleStart = 0.0;
    ctx.cycleEnd = 2.0;
    ctx.startBeat = 1.0;
    // The note starts at beat 1.0, and its pressure arrives once, in this first pass.
    block ({ { on (2, 60), 0 }, { juce::MidiMessage::channelPressureChange (2, 64), 100 } });
    block ({});           // 1.5 .. 2.0
    ctx.startBeat = 0.0;  // the host wrapped
    // The position has gone back from 2.0 to 0.0, which splits the held note: the first part ends
    // at cycleEnd, the second starts at the new position.
    block ({});
    block ({ { off (2, 60), 0 } });

    const auto notes = drain();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 1.0);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 1.0);   // ends at the cycle end
    EXPECT_DOUBLE_EQ (notes[1].startBeat, 0.0);
    ASSERT_FALSE (notes[1].pressurePoints.empty());
    // No pressure came after the wrap, so this first point can only be the value carried over.
    EXPECT_NEAR (notes[1].pressurePoints.front().value, 64.0 / 127.0, 1e-9);
}

TEST_F (RecorderFixture, The33rdMemberNoteEndsTheOldestAtItsPosition)
{
    // Channels 2 to 16 are used in turn with notes 40 to 71. One note starts per block, so note 40
    // is clearly the oldest.
    for (int i = 0; i < 32; ++i)
        block ({ { on (2 + i % 15, 40 + i), 0 } });
    EXPECT_EQ (recorder->getActiveVoiceCount(), 32);
    // Read before the call, because the helper moves startBeat on. After 32 blocks it is 16.0.
    const auto eviction = ctx.startBeat;
    block ({ { on (5, 100), 0 } });

    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 40);
    EXPECT_DOUBLE_EQ (notes[0].startBeat + notes[0].lengthBeats, eviction);
    EXPECT_EQ (recorder->getActiveVoiceCount(), 32);
}

TEST_F (RecorderFixture, StoppingTheTransportFinishesSoundingNotes)
{
    block ({ { on (2, 60), 0 } });
    block ({});
    // The stopped block would start at beat 1.0, but it is not recorded, so the note ends at 0.5,
    // where the last playing block began.
    ctx.transportPlaying = false;
    block ({});
    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 0.5); // up to the last recorded block start
}

TEST_F (RecorderFixture, ManagerWheelBendsOnlyWhenEnabled)
{
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled);
        // A new recorder for each pass, so no wheel value or voice is left from the one before.
        recorder = std::make_unique<MidiRecorder> (rings);
        recorder->setRecording (true);
        ctx.mpeWheelEnabled = enabled;
        block ({ { on (2, 60), 0 } });
        // The wheel moves on channel 1, the manager channel, while the note sounds on member
        // channel 2.
        block ({ { juce::MidiMessage::pitchWheel (1, 16383), 0 } });
        block ({ { off (2, 60), 0 } });
        const auto notes = drain();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].pitchPoints.empty(), ! enabled);
    }
}

TEST_F (RecorderFixture, RecordOffsetMovesNotesLater)
{
    recorder->setRecordOffsetMs (20);
    // At 120 beats a minute a beat lasts 500 ms, so 20 ms are 0.04 beats.
    ctx.tempo = 120.0;
    block ({ { on (2, 60), 0 } });
    block ({ { off (2, 60), 0 } });
    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_NEAR (notes[0].startBeat, 0.04, 1e-12);
}

TEST_F (RecorderFixture, PlainRecordingKeepsNotesWithoutCurves)
{
    recorder->setRecordExpression (false);
    // Sample 240 puts the start at beat 0.25; the note-off at sample 240 of the next block is beat
    // 0.75, hence the length of 0.5.
    block ({ { on (1, 48, 60), 240 } });
    // A wheel at 0 is a full downward bend, which would leave pitch points if expression were
    // recorded.
    block ({ { juce::MidiMessage::pitchWheel (1, 0), 0 }, { off (1, 48), 240 } });
    const auto notes = drain();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 0.25);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 0.5);
    EXPECT_TRUE (notes[0].pitchPoints.empty());
}

TEST_F (RecorderFixture, WatchedControllersAreCaptured)
{
    // An entry begins with the controller number and the channel; -1 in place of the number
    // watches the pitch wheel.
    recorder->setWatchList ({ { 7, 1, 0 }, { -1, 2, 0 } });
    block ({ { juce::MidiMessage::controllerEvent (1, 7, 127), 0 },
             { juce::MidiMessage::controllerEvent (1, 8, 127), 0 },   // not watched
             { juce::MidiMessage::pitchWheel (2, 16383), 240 } });
    glimmerkey::processor::CapturedControllerEvent e;
    // Captured events come out in the order they arrived.
    ASSERT_TRUE (rings.takeCapturedController (e));
    EXPECT_EQ (e.controller, 7);
    EXPECT_DOUBLE_EQ (e.value, 1.0);
    ASSERT_TRUE (rings.takeCapturedController (e));
    EXPECT_EQ (e.controller, -1);
    EXPECT_DOUBLE_EQ (e.beat, 0.25);
    // An empty queue here shows that controller 8 was left out.
    EXPECT_FALSE (rings.takeCapturedController (e));
}

TEST_F (RecorderFixture, RecordingSixteenDenseChannelsAllocatesNothing)
{
    block ({}); // warm up
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    int64_t allocations = 0;
    for (int b = 0; b < 64; ++b)
    {
        midi.clear();
        for (int ch = 1; ch <= 16; ++ch)
        {
            if (b == 0)
                midi.addEvent (on (ch, 40 + ch), 0);
            // 30 positions with 3 messages on 16 channels make 1440 events a block, besides the
            // notes.
            for (int s = 0; s < 480; s += 16)
            {
                midi.addEvent (juce::MidiMessage::pitchWheel (ch, (b * 37 + s) % 16384), s);
                midi.addEvent (juce::MidiMessage::channelPressureChange (ch, (b + s) % 128), s);
                midi.addEvent (juce::MidiMessage::controllerEvent (ch, 74, (b * 3 + s) % 128), s);
            }
            if (b == 63)
                midi.addEvent (off (ch, 40 + ch), 479);
        }
        output.clear();
        // Created after the buffer has been filled, so the test's own work is not counted, and
        // read straight after recordBlock.
        glimmerkey::testsupport::AllocationCounter counter;
        recorder->recordBlock (midi, output, ctx);
        allocations += counter.count();
        // Advanced by hand, since this test does not go through the block helper.
        ctx.startBeat += ctx.lengthBeats;
    }
    EXPECT_EQ (allocations, 0);
    // Each channel's note starts in the first block and ends in the last, which makes 16 notes.
    EXPECT_EQ (drain().size(), 16u);
}

TEST (InputLearn, LearnsTheFirstKeyThenFollowsIt)
{
    InputLearn learn;
    juce::MidiBuffer midi;
    learn.armKeyLearn();
    midi.addEvent (on (2, 61), 0);
    // A second note-on in the same block must not replace the key just learned, as learning is
    // disarmed by the first.
    midi.addEvent (on (2, 62), 1);
    learn.learnKeys (midi);
    EXPECT_EQ (learn.getLearnedKey(), 61);
    EXPECT_FALSE (learn.isKeyLearnArmed());
    EXPECT_FALSE (learn.isKeyPressed()); // the learning note-on only teaches the key

    midi.clear();
    // Learned on channel 2 and now played on 5: the key is matched by note number alone.
    midi.addEvent (on (5, 61), 0);
    learn.learnKeys (midi);
    EXPECT_TRUE (learn.isKeyPressed());
    EXPECT_FALSE (learn.getKeyToggle());
    midi.clear();
    midi.addEvent (on (5, 61, 0), 0); // a velocity-0 note-on is a note-off
    learn.learnKeys (midi);
    EXPECT_FALSE (learn.isKeyPressed());
}

TEST (InputLearn, PublishesTheLastMovedController)
{
    InputLearn learn;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 21, 5), 0);
    midi.addEvent (juce::MidiMessage::channelPressureChange (4, 9), 1);
    midi.addEvent (on (1, 60), 2);
    learn.publishControllers (midi);
    // Channel pressure is reported as -2, a number no real controller has. The later note-on
    // changes neither this nor the count of 2.
    EXPECT_EQ (learn.getLastController(), -2);
    EXPECT_EQ (learn.getLastControllerChannel(), 4);
    EXPECT_EQ (learn.getControllerChangeCount(), 2);
}

TEST_F (RecorderFixture, TraceLinesAreWrittenOnlyWhileTheLogIsOn)
{
    // A sink that keeps its lines in memory and is switched on and off by the test.
    struct Lines : MidiRecorder::TraceSink
    {
        bool on = false;
        std::vector<std::string> lines;
        bool isOn() const noexcept override { return on; }
        void write (const char* line) noexcept override { lines.emplace_back (line); }
    } sink;
    recorder->setTraceSink (&sink);

    juce::MidiBuffer midi;
    midi.addEvent (on (2, 60, 99), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, 12), 0);
    recorder->traceRawInput (midi);
    EXPECT_TRUE (sink.lines.empty());

    sink.on = true;
    recorder->traceRawInput (midi);
    ASSERT_EQ (sink.lines.size(), 2u);
    EXPECT_EQ (sink.lines[0], "RAW ON  ch=2 note=60 vel=99");
    EXPECT_EQ (sink.lines[1], "RAW SLIDE ch=2 val=12");

    sink.lines.clear();
    block ({ { on (2, 64, 90), 240 } });
    // At least two, because the block may write more lines than the two compared here.
    ASSERT_GE (sink.lines.size(), 2u);
    // The block starts at beat 0 and the note is at sample 240 of 480, hence beat 0.2500.
    EXPECT_EQ (sink.lines[0], "MIDI NOTE_ON  ch=2 note=64 vel=90 beat=0.2500 recBeat=0.0000 recActive=1 effPlaying=1");
    EXPECT_EQ (sink.lines[1], "VOICE_ON: ch=2 note=64 vel=90 startBeat=0.2500");
}

TEST (InputLearn, AnArmedCueLearnsTheFirstNoteOnOfTheBlockOrTheEditor)
{
    TriggerPublisher triggers;
    triggers.cues().resize (2);
    triggers.publishTriggerState();

    juce::MidiBuffer midi;
    midi.addEvent (on (3, 50), 0);
    // Leaves note 50 in the buffer, so the armed call below meets it again.
    InputLearn::learnCue (triggers, midi, nullptr); // nothing armed: nothing learned
    EXPECT_FALSE (triggers.applyPendingCueLearn());

    triggers.armCueLearn (1);
    midi.addEvent (on (3, 52), 10);
    InputLearn::learnCue (triggers, midi, nullptr);
    // Learning takes two steps: learnCue leaves the note pending, and this call writes it into the
    // cue. The note at sample 0 wins over the one at 10.
    ASSERT_TRUE (triggers.applyPendingCueLearn());
    EXPECT_EQ (triggers.cues()[1].note, 50);

    triggers.armCueLearn (0);
    const auto fromEditor = on (1, 72);
    // The block is empty, so the note can come only from the editor's message.
    InputLearn::learnCue (triggers, {}, &fromEditor);
    ASSERT_TRUE (triggers.applyPendingCueLearn());
    EXPECT_EQ (triggers.cues()[0].note, 72);
}
