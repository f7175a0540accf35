/*
 * Runs the processor's audio callback block by block and checks the MIDI it sends, the audio it
 * hands back and the state it publishes. Most tests put notes into the main sequence or MIDI into
 * the input, set the harness's play head and look at the block and sample at which events come
 * out. The harness's default block of 480 samples at 48 kHz and 120 bpm covers 0.02 beats, which
 * is where the expected positions come from. The audio returned to the host is silent throughout,
 * while the meters still hear one-shots and voice files. Further tests cover what other threads
 * share with the callback: its lock, the queues for editor and hardware MIDI, and atomic flags.
 */
#include "ProcessorHarness.h"
#include "processor/WindowFacingInstruments.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace glimmerkey;
using testsupport::ProcessorHarness;
using testsupport::SentEvent;

namespace
{
// Channels are numbered from 1 to 16 here, as in juce::MidiMessage.
bool hasController (const std::vector<SentEvent>& events, int channel, int controller)
{
    for (const auto& e : events)
        if (e.message.isControllerOfType (controller) && e.message.getChannel() == channel)
            return true;
    return false;
}

void addNotes (GlimmerkeyAudioProcessor& p, std::initializer_list<model::NoteData> notes)
{
    for (const auto& n : notes)
        p.getMainSequence().addNote (n);
}
} // namespace

TEST (ProcessorBlock, PlaysTheSketchInStepWithTheHostAndReturnsSilence)
{
    ProcessorHarness h; // 48 kHz, 480 samples, 120 bpm: 0.02 beats per block
    addNotes (h.processor, { ProcessorHarness::note (60, 1.0, 0.5), ProcessorHarness::note (64, 1.01, 0.2) });
    h.head.playing = true;
    const auto events = h.runBlocks (80);

    const auto on60 = testsupport::noteOns (events, 60), on64 = testsupport::noteOns (events, 64);
    ASSERT_EQ (on60.size(), 1u);
    ASSERT_EQ (on64.size(), 1u);
    // Beat 1.0 / 0.02 is the start of block 50. Beat 1.01 lies half a block later, at sample 240,
    // and the note-off at beat 1.5 falls on block 75.
    EXPECT_EQ (on60[0].block, 50);
    // One sample of tolerance, since a beat position such as 0.02 has no exact binary form and
    // rounding may move the event.
    EXPECT_NEAR (on60[0].sample, 0, 1);
    EXPECT_EQ (on64[0].block, 50);
    EXPECT_NEAR (on64[0].sample, 240, 1);
    const auto off60 = testsupport::noteOffs (events, 60);
    ASSERT_FALSE (off60.empty());
    EXPECT_EQ (off60[0].block, 75);
    EXPECT_TRUE (h.silent);
}

TEST (ProcessorBlock, FollowsHostJumpsCycleAndStop)
{
    ProcessorHarness h;
    addNotes (h.processor, { ProcessorHarness::note (60, 1.0, 1.0) });
    h.head.playing = true;
    // The first block runs from 0.99 to 1.01 and so contains the start of the note.
    h.head.ppq = 0.99;
    auto events = h.runBlocks (2);
    ASSERT_EQ (testsupport::noteOns (events, 60).size(), 1u);

    // Jumping back before the note plays it again.
    h.head.ppq = 0.95;
    // Five blocks cover 0.95 to 1.05 and cross the note's start once, so exactly one new note-on
    // is expected.
    events = h.runBlocks (5);
    EXPECT_EQ (testsupport::noteOns (events, 60).size(), 1u);

    // Stopping releases it.
    h.head.playing = false;
    events = h.runBlocks (1);
    EXPECT_EQ (testsupport::noteOffs (events, 60).size(), 1u);

    // With a cycle from 1 to 2 beats, host beat 5.5 lands inside the note, which is picked up.
    h.processor.transportState().setCycleRegion (true, 1.0, 2.0);
    h.head.playing = true;
    h.head.ppq = 5.5;
    // The host's beat is folded into the cycle: 5.5 lies 4.5 beats after its start, which leaves
    // 0.5 within the one-beat length, hence 1.5. The note covers beats 1 to 2 and is started part
    // way through.
    events = h.runBlocks (1);
    EXPECT_EQ (testsupport::noteOns (events, 60).size(), 1u);
    EXPECT_NEAR (h.processor.timeline().lastPlayedBlockStart(), 1.5, 1e-9);
}

TEST (ProcessorBlock, OddBlocksAndTransportsAreHandled)
{
    struct Case
    {
        const char* name;
        int samples;
        bool playHead;
        double bpm, ppq;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "zero samples", 0, true, 120.0, 1.0 },   { "one sample", 1, true, 120.0, 1.0 },
        { "no play head", 480, false, 120.0, 1.0 }, { "NaN tempo and position", 480, true, nan, nan },
        { "zero tempo", 480, true, 0.0, 1.0 },      { "larger than announced", 8192, true, 120.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h (48000.0, 480);
        // The processor stays prepared for 480 samples; only the harness's buffer grows, so that
        // the largest case has room.
        h.audio.setSize (2, 8192);
        addNotes (h.processor, { ProcessorHarness::note (60, 0.0, 4.0) });
        h.head.playing = true;
        h.head.bpm = c.bpm;
        h.head.ppq = c.ppq;
        if (! c.playHead)
            h.processor.setPlayHead (nullptr);
        // An incoming key is in every case, so a block without samples has something it could
        // wrongly pass on.
        h.midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 0);
        const auto events = h.runBlock (c.samples);
        EXPECT_TRUE (h.silent);
        if (c.samples == 0)
        {
            EXPECT_TRUE (events.empty());
        }
        else if (! c.playHead || std::isnan (c.ppq))
        {
            EXPECT_TRUE (testsupport::noteOns (events, 60).empty()); // treated as stopped
        }
        else
        {
            // The note spans beats 0 to 4 and the block starts at beat 1, so it is picked up in
            // the middle. This holds at zero tempo too, where the position does not advance.
            EXPECT_EQ (testsupport::noteOns (events, 60).size(), 1u);
        }
        // No event may lie outside the block it was sent in, as the host would then place it
        // wrongly or drop it.
        for (const auto& e : events)
            EXPECT_LT (e.sample, juce::jmax (1, c.samples));
    }
}

TEST (ProcessorBlock, BusyLockGivesASilentBlockWithoutMidi)
{
    ProcessorHarness h;
    addNotes (h.processor, { ProcessorHarness::note (60, 0.0, 4.0) });
    h.head.playing = true;
    std::atomic<bool> held { false }, done { false };
    // The lock has to be held by another thread: a juce::CriticalSection can be entered again by
    // the thread that owns it, so holding it here would not keep the block out.
    std::thread holder ([&] {
        const juce::ScopedLock lock (h.processor.getProcessorLock());
        held = true;
        while (! done)
            std::this_thread::yield();
    });
    // The block may start only once the lock is really taken; otherwise it could win the race and
    // play normally.
    while (! held)
        std::this_thread::yield();
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 0);
    const auto events = h.runBlock();
    // Must come before the join, as the holder spins until it sees this flag.
    done = true;
    holder.join();
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (h.silent);
    // With the lock free again the next block sounds the note: the lost block delays it but does
    // not swallow it.
    EXPECT_EQ (testsupport::noteOns (h.runBlock(), 60).size(), 1u);
}

TEST (ProcessorBlock, WindowRenderWorkKeepsTheBlockOutUntilItEnds)
{
    ProcessorHarness h;
    addNotes (h.processor, { ProcessorHarness::note (60, 0.0, 4.0) });
    h.head.playing = true;
    glimmerkey::processor::WindowFacingInstruments& window = h.processor;
    std::atomic<bool> held { false }, blockEnded { false };
    // A plain bool is enough: the render thread writes it and this thread reads it after the join,
    // which orders the two. The same goes for the events gathered by the audio thread.
    bool endedWhileHeld = false;
    std::thread render ([&] {
        window.withRenderLock ([&] {
            held = true;
            // The block gives way rather than wait, so it ends while this work still runs. One
            // that waited for the lock would end only after it: the work lets go in the end so
            // that such a block fails the test instead of hanging it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            while (! blockEnded && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            endedWhileHeld = blockEnded;
        });
    });
    while (! held)
        std::this_thread::yield();
    std::vector<SentEvent> during;
    std::thread audio ([&] {
        during = h.runBlock();
        blockEnded = true;
    });
    audio.join();
    render.join();
    EXPECT_TRUE (endedWhileHeld) << "the block waited for the window's render work";
    EXPECT_TRUE (during.empty());
    EXPECT_TRUE (h.silent);
    EXPECT_EQ (testsupport::noteOns (h.runBlock(), 60).size(), 1u);
}

TEST (ProcessorBlock, BypassClearsMidiAndEndsThePreview)
{
    ProcessorHarness h;
    ASSERT_TRUE (h.processor.startPreview ({ ProcessorHarness::note (60, 0.0, 1.0) }, 0.0, 1.0, true, 1));
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90), 0);
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    // A sample that is not zero, so that the silence checked below has to come from the bypassed
    // block clearing the buffer.
    audio.setSample (0, 0, 1.0f);
    h.processor.processBlockBypassed (audio, h.midi);
    EXPECT_TRUE (h.midi.isEmpty());
    EXPECT_EQ (audio.getMagnitude (0, 64), 0.0f);
    EXPECT_FALSE (h.processor.previewState().active.load());
    EXPECT_FALSE (h.processor.localPlayback().playing.load());
    // The request is still set when the bypassed block returns, although playing is already false.
    EXPECT_TRUE (h.processor.localPlayback().stopRequested.load());
}

TEST (ProcessorBlock, KeysPlayedOnAHardwareInputDuringABypassNeverSoundAfterIt)
{
    ProcessorHarness h;
    auto& input = h.processor.externalMidiInput();
    // Opens the queue without a MIDI device; the messages are then handed straight to the callback
    // that a device would use.
    input.setQueueOpenForTesting (true);
    h.processor.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90));

    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    h.processor.processBlockBypassed (audio, h.midi);
    EXPECT_TRUE (h.midi.isEmpty());
    // If the key stayed in the queue, the first block after the bypass would play it late.
    EXPECT_EQ (input.waitingCount(), 0) << "the bypassed block still takes the queue";
    EXPECT_NE (input.getLastBlockTime(), 0u);

    // The bypass ends: the key pressed during it does not start now.
    EXPECT_TRUE (testsupport::noteOns (h.runBlock(), 64).empty());
    // A second key, pressed after the bypass, shows that the queue still accepts and delivers, so
    // the silence before it was not a closed input.
    h.processor.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 65, (juce::uint8) 90));
    EXPECT_EQ (testsupport::noteOns (h.runBlock(), 65).size(), 1u);
    input.setQueueOpenForTesting (false);
}

TEST (ProcessorBlock, PanicIsOneBlockAndReleasesEverything)
{
    ProcessorHarness h;
    h.midi.addEvent (juce::MidiMessage::noteOn (3, 50, (juce::uint8) 90), 0);
    h.runBlock(); // passes through and sounds
    h.processor.requestPanic();
    // Two requests before a block are answered by a single panic, and the block after it sends
    // none.
    h.processor.requestPanic();
    const auto panic = h.runBlock();
    // Controller 120 is All Sound Off and 123 is All Notes Off; both go to all sixteen channels.
    for (int ch = 1; ch <= 16; ++ch)
    {
        EXPECT_TRUE (hasController (panic, ch, 120)) << ch;
        EXPECT_TRUE (hasController (panic, ch, 123)) << ch;
    }
    // The held key also gets a note-off of its own on the channel it came in on, for instruments
    // that ignore those controllers.
    ASSERT_EQ (testsupport::noteOffs (panic, 50).size(), 1u);
    EXPECT_EQ (testsupport::noteOffs (panic, 50)[0].message.getChannel(), 3);
    EXPECT_FALSE (hasController (h.runBlock(), 1, 120));
}

TEST (ProcessorBlock, EditorMidiIsRechannelledAndDroppedWhileOutputIsOff)
{
    ProcessorHarness h;
    // A block beforehand keeps whatever the very first one sends out of the count of four.
    h.runBlock();
    ASSERT_TRUE (h.processor.postEditorMidi (juce::MidiMessage::noteOn (16, 62, (juce::uint8) 100)));
    auto events = h.runBlock();
    // One note-on becomes four events. Pressure, controller 74 and controller 10 go out ahead of
    // the note so that its starting values are in place when it sounds, and all four move from
    // channel 16 to 14.
    ASSERT_EQ (events.size(), 4u);
    EXPECT_TRUE (events[0].message.isChannelPressure());
    EXPECT_EQ (events[0].message.getChannelPressureValue(), 127);
    EXPECT_TRUE (events[1].message.isControllerOfType (74));
    EXPECT_TRUE (events[2].message.isControllerOfType (10));
    EXPECT_TRUE (events[3].message.isNoteOn());
    for (const auto& e : events)
        EXPECT_EQ (e.message.getChannel(), 14);

    // In pitch-wheel output channel 16 goes to channel 1 and its pitch wheels are dropped.
    h.processor.processorSettings().midiOutputMode = 1;
    h.processor.postEditorMidi (juce::MidiMessage::pitchWheel (16, 9000));
    h.processor.postEditorMidi (juce::MidiMessage::noteOff (16, 62));
    events = h.runBlock();
    EXPECT_TRUE (testsupport::noteOns (events).empty());
    ASSERT_EQ (testsupport::noteOffs (events, 62).size(), 1u);
    EXPECT_EQ (testsupport::noteOffs (events, 62)[0].message.getChannel(), 1);

    // A message posted while the output is off is thrown away, not kept: it does not appear once
    // the output is on again.
    h.processor.processorSettings().outputEnabled = false;
    h.processor.postEditorMidi (juce::MidiMessage::noteOn (2, 70, (juce::uint8) 100));
    EXPECT_TRUE (h.runBlock().empty());
    h.processor.processorSettings().outputEnabled = true;
    EXPECT_TRUE (testsupport::noteOns (h.runBlock(), 70).empty());
}

TEST (ProcessorBlock, EditorMessagesGoOutAheadOfKeysTheRecorderResends)
{
    ProcessorHarness h;
    h.processor.midiRecorder().setRecording (true);
    h.midi.addEvent (juce::MidiMessage::noteOn (3, 50, (juce::uint8) 90), 0);
    h.runBlock(); // the key goes down while the transport stands

    h.processor.postEditorMidi (juce::MidiMessage::noteOn (2, 70, (juce::uint8) 100));
    // The resent key joins the editor's note in the same block, so the order of the two can be
    // compared.
    h.head.playing = true; // the take starts with the key already held: the recorder sends it again
    const auto ons = testsupport::noteOns (h.runBlock());
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 70);
    EXPECT_EQ (ons[1].message.getNoteNumber(), 50);
    h.processor.midiRecorder().setRecording (false);
}

TEST (ProcessorBlock, MidiThroughTracksSoundingKeys)
{
    ProcessorHarness h;
    h.midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 10);
    const juce::uint8 sysExData[20] = { 0x7e, 0x7f, 0x06, 0x01, 0x55 };
    const auto sysEx = juce::MidiMessage::createSysExMessage (sysExData, (int) sizeof (sysExData));
    h.midi.addEvent (sysEx, 15); // longer than a message holds inline: passed on as its bytes
    h.midi.addEvent (juce::MidiMessage::noteOn (4, 72, (juce::uint8) 90), 20);
    const auto through = h.runBlock();
    ASSERT_EQ (through.size(), 3u);
    EXPECT_EQ (through[0].sample, 10);
    EXPECT_EQ (through[1].sample, 15);
    ASSERT_EQ (through[1].message.getRawDataSize(), sysEx.getRawDataSize());
    EXPECT_EQ (std::memcmp (through[1].message.getRawData(), sysEx.getRawData(), (size_t) sysEx.getRawDataSize()), 0);
    const auto& m = h.processor.monitors();
    // The mask is two 64-bit words with a bit for each note number: 60 is bit 60 of the first
    // word, and 72 is bit 72 - 64 = 8 of the second. The shift needs a 64-bit one, as an int could
    // not hold bit 60.
    EXPECT_EQ (m.heldNoteMask[0].load(), 1ull << 60);
    EXPECT_EQ (m.heldNoteMask[1].load(), 1ull << (72 - 64));

    // A note-off on another channel than its note-on releases that note number everywhere.
    h.midi.addEvent (juce::MidiMessage::noteOff (9, 60), 0);
    h.runBlock();
    // Channels count from zero in the monitors, so bit 3 and index 3 are MIDI channel 4, where
    // note 72 still sounds. Channel 3 is gone from the mask although its note-off came on channel
    // 9.
    EXPECT_EQ (m.soundingChannelMask.load(), 1u << 3);
    EXPECT_FLOAT_EQ (m.soundingPitch[3].load(), 72.0f);
}

TEST (ProcessorBlock, ResetsTheInstrumentOnTheFirstBlockAndOnASwitch)
{
    ProcessorHarness h;
    auto& synth = h.processor.builtInSynth();
    EXPECT_EQ (synth.renderCount(), 0);
    h.runBlock();
    // In spite of its name the count does not follow the blocks: it goes up with the first one,
    // stays put for the next three and moves again after the mode has changed.
    EXPECT_EQ (synth.renderCount(), 1);
    h.runBlocks (3);
    EXPECT_EQ (synth.renderCount(), 1);
    h.processor.setInstrumentMode (2);
    h.runBlock();
    EXPECT_EQ (synth.renderCount(), 2);
    h.runBlock();
    EXPECT_EQ (synth.renderCount(), 2);
}

TEST (ProcessorBlock, MetersHearTheOneShotsTheHostNeverDoes)
{
    ProcessorHarness h;
    // 2000 samples outlast the block of 480, so the pad sounds through the whole of it.
    juce::AudioBuffer<float> pad (1, 2000);
    pad.clear();
    for (int i = 0; i < 2000; ++i)
        pad.setSample (0, i, 0.5f);
    h.processor.oneShots().setBuffer (8, pad);
    h.processor.oneShots().startRequest = 8;
    h.runBlock();
    // The pad's level of 0.5 arrives on the meter times 0.9.
    EXPECT_NEAR (h.processor.monitors().outputPeak.load(), 0.45f, 1e-6f);
    EXPECT_TRUE (h.silent);
}

TEST (ProcessorBlock, MetersHearTheVoiceAudioFileUntilItsMonitorIsMuted)
{
    test::TempFolder folder;
    const auto wav = folder / "sung.wav";
    {
        // The inner scope ends the writer before the file is decoded: its destructor completes the
        // WAV header and closes the stream.
        juce::AudioBuffer<float> tone (1, 48000);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / 48000.0));
        juce::WavAudioFormat format;
        // The writer takes ownership of the released stream and deletes it along with itself.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        ASSERT_TRUE (writer != nullptr && writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples()));
    }
    ProcessorHarness h;
    auto& recorder = h.processor.inputRecorder();
    juce::String error;
    // Decoded at the rate the harness runs at, 48 kHz.
    ASSERT_TRUE (recorder.decodeAudioFile (wav, 48000.0, error)) << error;

    // The live input as the source: the input bus is never heard on the meters.
    h.runBlock();
    EXPECT_EQ (h.processor.monitors().outputPeak.load(), 0.0f);

    recorder.setFileSource (true);
    recorder.playFile (true);
    // Each block of 10 ms holds more than four periods of the 440 Hz tone, so the peak of a single
    // block comes close to the full amplitude.
    for (int i = 0; i < 4; ++i)
        h.runBlock();
    // The tone's 0.5 is metered times 0.85, which is 0.425. The tolerance leaves room for where
    // the samples fall on the wave.
    EXPECT_NEAR (h.processor.monitors().outputPeak.load(), 0.85f * 0.5f, 0.05f);
    EXPECT_TRUE (h.silent); // the host still gets a cleared block

    recorder.inputChain().silentPlayback.store (true);
    // Taken after muting, so that the comparison below covers just the muted block.
    const auto position = recorder.filePositionSamples();
    h.runBlock();
    EXPECT_EQ (h.processor.monitors().outputPeak.load(), 0.0f);
    EXPECT_GT (recorder.filePositionSamples(), position); // muted, the file still plays into the chain
}

TEST (ProcessorBlock, PlayTriggerRunsTheLocalPlayHeadWhileTheHostStands)
{
    ProcessorHarness h;
    // Beat 0.02 is one block after the start, so the note-on in block 1 shows that the local play
    // head began at beat 0.
    addNotes (h.processor, { ProcessorHarness::note (60, 0.02, 0.5) });
    h.processor.parameters().playTrigger().setValueNotifyingHost (1.0f);
    auto events = h.runBlocks (3);
    ASSERT_EQ (testsupport::noteOns (events, 60).size(), 1u);
    EXPECT_EQ (testsupport::noteOns (events, 60)[0].block, 1);
    // Setting the trigger back to zero is what stops the local play head. The sounding note has to
    // be released as well, since its own end at beat 0.52 is far off.
    h.processor.parameters().playTrigger().setValueNotifyingHost (0.0f);
    events = h.runBlocks (2);
    EXPECT_EQ (testsupport::noteOffs (events, 60).size(), 1u);
    EXPECT_FALSE (h.processor.localPlayback().playing.load());
}

TEST (ProcessorBlock, MidiClicksLandOnBeats)
{
    ProcessorHarness h;
    h.processor.metronome().midiClickOn = true;
    h.head.playing = true;
    h.head.ppq = 0.99; // beat 1 falls half way into the first block
    // 30 blocks reach from beat 0.99 to 1.59, so beat 1 is the single beat passed and one click is
    // due. It lies 0.01 beats into the first block, half of 0.02, hence sample 240.
    auto events = h.runBlocks (30);
    auto clicks = testsupport::noteOns (events);
    ASSERT_EQ (clicks.size(), 1u);
    EXPECT_EQ (clicks[0].block, 0);
    EXPECT_EQ (clicks[0].sample, 240);
    EXPECT_EQ (clicks[0].message.getChannel(), 16);
    EXPECT_EQ (clicks[0].message.getNoteNumber(), 69);
    EXPECT_EQ (clicks[0].message.getVelocity(), 80);
    ASSERT_EQ (testsupport::noteOffs (events).size(), 1u);
    EXPECT_GT (testsupport::noteOffs (events)[0].block, 0); // the note-off crossed into a later block
}

TEST (ProcessorBlock, SteadyPlaybackDoesNotAllocate)
{
    ProcessorHarness h;
    // A note every 0.05 beats, each lasting 0.3, keeps about six sounding at a time and reaches
    // beat 9.95. The measured blocks end near beat 4.4, so they keep starting and releasing notes.
    for (int i = 0; i < 200; ++i)
        h.processor.getMainSequence().addNote (ProcessorHarness::note (40 + i % 40, i * 0.05, 0.3));
    h.head.playing = true;
    h.runBlocks (20); // warm-up: the host's MIDI buffer reaches its size

    // Allocated before the counting starts, as the buffer's own memory is not the block's.
    juce::AudioBuffer<float> audio (2, 480);
    int64_t allocations = 0;
    for (int i = 0; i < 200; ++i)
    {
        // A new counter in each pass, read right after processBlock, so that nothing but the
        // callback is counted.
        const testsupport::AllocationCounter counter;
        h.processor.processBlock (audio, h.midi);
        allocations += counter.count();
        // The block's output must not become the next block's input. Clearing a juce::MidiBuffer
        // keeps its storage, so the size reached in the warm-up stays available.
        h.midi.clear();
        // processBlock is called directly rather than through runBlock, so the play head has to be
        // moved on by hand.
        h.head.ppq += h.beatsPerBlock();
    }
    EXPECT_EQ (allocations, 0);
}
