// What the block sends besides the engine's notes (CC lanes, raw trace lines) and what it
// publishes for the window (oscilloscope rings, lock-note pitch, the notes being recorded).
#include "ProcessorHarness.h"
#include "processor/engine/EngineTraceLog.h"
#include "processor/ScopedPeakTimer.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using namespace glimmerkey;
using testsupport::ProcessorHarness;
using testsupport::SentEvent;

namespace
{
model::AutomationPoint point (double beat, double value)
{
    model::AutomationPoint p;
    p.time = beat;
    p.value = value;
    return p;
}

/** A lane that jumps from `from` at beat 0 to `to` right after it and stays there. */
model::CCAutomationLane stepLane (int controller, int channel, double from, double to)
{
    model::CCAutomationLane lane;
    lane.laneId = 1;
    lane.controller = controller;
    lane.channel = channel;
    // At the harness's 120 bpm and 48 kHz, 64 samples last about 0.0027 beats, so the jump at
    // 0.0001 is over by the second lane point of a block.
    lane.points = { point (0.0, from), point (0.0001, to) };
    return lane;
}

/** The controllers, bends and pressure of a block, without the engine's bend-range set-up and centred wheels. */
std::vector<SentEvent> laneMessages (const std::vector<SentEvent>& events)
{
    std::vector<SentEvent> out;
    for (const auto& e : events)
    {
        const auto& m = e.message;
        // Controllers 101 and 100 select a registered parameter, 6 and 38 carry its value. A lane
        // on one of these, or a wheel lane resting at centre 8192, would be filtered out too, so
        // tests here must avoid them.
        const bool rangeSetUp = m.isControllerOfType (100) || m.isControllerOfType (101) || m.isControllerOfType (6)
                                || m.isControllerOfType (38);
        const bool centredWheel = m.isPitchWheel() && m.getPitchWheelValue() == 8192;
        if ((m.isController() || m.isPitchWheel() || m.isChannelPressure()) && ! rangeSetUp && ! centredWheel)
            out.push_back (e);
    }
    return out;
}
} // namespace

TEST (BlockFeeds, CCLanesGoOutAtTheirSamplesWhilePlayingAndAgainAfterAStop)
{
    ProcessorHarness h (48000.0, 512); // 8 lane points per block, 64 samples apart
    h.processor.getMainSequence().setCCLanes ({ stepLane (1, 3, 0.0, 1.0) });

    EXPECT_TRUE (laneMessages (h.runBlock()).empty()); // stopped: the lanes are quiet

    h.head.playing = true;
    auto sent = laneMessages (h.runBlock());
    // Lane point 0 still reads 0 and point 1, at sample 64, reads 1.0, which is 127. The other six
    // points of the block repeat 127 and are therefore left out.
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].sample, 0);
    EXPECT_EQ (sent[0].message.getControllerValue(), 0);
    EXPECT_EQ (sent[1].sample, 64);
    EXPECT_EQ (sent[1].message.getControllerValue(), 127);
    EXPECT_EQ (sent[1].message.getChannel(), 3);
    EXPECT_TRUE (laneMessages (h.runBlocks (5)).empty()); // unchanged values are not repeated

    // The head goes on playing through the stop. The output of the block that carries out the stop
    // is ignored; the one after it must send the held value again at its first sample.
    h.processor.requestStop();
    h.runBlock();
    sent = laneMessages (h.runBlock());
    ASSERT_EQ (sent.size(), 1u); // the stop forgot what was sent
    EXPECT_EQ (sent[0].sample, 0);
    EXPECT_EQ (sent[0].message.getControllerValue(), 127);
}

TEST (BlockFeeds, LaneKindsBecomeTheirMessages)
{
    struct Case
    {
        const char* name;
        model::CCAutomationLane lane;
        int expectedMessages;
        std::function<bool (const juce::MidiMessage&)> matches;
    };
    // Negative controller numbers choose other message kinds: -1 the pitch wheel, -2 channel
    // pressure. Channel 0 spreads a controller over all 16 channels, but pressure goes to channel
    // 1 alone. The value 0.5 gives 63.5 of 127, rounded to 64, and 1.0 gives the wheel's 14-bit
    // maximum, 16383.
    const Case cases[] = {
        { "controller on every channel", stepLane (7, 0, 0.5, 0.5), 16,
          [] (const juce::MidiMessage& m) { return m.isControllerOfType (7) && m.getControllerValue() == 64; } },
        { "pitch wheel", stepLane (-1, 3, 1.0, 1.0), 1,
          [] (const juce::MidiMessage& m) { return m.isPitchWheel() && m.getChannel() == 3 && m.getPitchWheelValue() == 16383; } },
        { "pressure, channel 0 sends on 1", stepLane (-2, 0, 1.0, 1.0), 1,
          [] (const juce::MidiMessage& m) { return m.isChannelPressure() && m.getChannel() == 1 && m.getChannelPressureValue() == 127; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h (48000.0, 512);
        h.processor.getMainSequence().setCCLanes ({ c.lane });
        h.head.playing = true;
        const auto sent = laneMessages (h.runBlock());
        ASSERT_EQ ((int) sent.size(), c.expectedMessages);
        std::set<int> channels;
        for (const auto& e : sent)
        {
            EXPECT_TRUE (c.matches (e.message));
            channels.insert (e.message.getChannel());
        }
        // As many distinct channels as messages: sixteen copies on one channel would pass the
        // count above but fail here.
        EXPECT_EQ ((int) channels.size(), c.expectedMessages);
    }

    // A macro lane moves its macro's target at once and sends no MIDI: macro 7 is the synth's level.
    ProcessorHarness h (48000.0, 512);
    h.processor.parameters().refreshParameterMappings();
    // -1007 is -1000 minus the macro number 7. The lane holds 1.0, the top of its range, which
    // puts the synth's level at 6 dB.
    h.processor.getMainSequence().setCCLanes ({ stepLane (-1007, 1, 1.0, 1.0) });
    h.head.playing = true;
    EXPECT_TRUE (laneMessages (h.runBlock()).empty());
    EXPECT_FLOAT_EQ (h.processor.builtInSynth().getLevelDb(), 6.0f);
}

TEST (BlockFeeds, RawInputIsTracedEvenWhenTheOutputIsOff)
{
    test::TempFolder folder;
    const auto file = folder / "trace.log";
    auto& log = processor::EngineTraceLog::instance();
    ASSERT_TRUE (log.open (file));

    ProcessorHarness h;
    // Tracing happens on the incoming events, so switching the output off must not silence it.
    h.processor.processorSettings().outputEnabled = false;
    h.midi.addEvent (juce::MidiMessage::noteOn (2, 61, (juce::uint8) 90), 10);
    h.midi.addEvent (juce::MidiMessage::pitchWheel (2, 9000), 20);
    h.midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 5), 30); // not traced
    h.runBlock();
    // The log is one shared instance. Closing it completes the file before it is read and keeps
    // later tests from writing to it.
    log.close();

    const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trim());
    // Three events went in but two lines come out, because the controller is skipped. Only the
    // line endings are compared, which leaves the start of a line open.
    ASSERT_EQ (lines.size(), 2) << file.loadFileAsString();
    EXPECT_TRUE (lines[0].endsWith ("RAW ON  ch=2 note=61 vel=90"));
    EXPECT_TRUE (lines[1].endsWith ("RAW BEND ch=2 val=9000"));
}

TEST (BlockFeeds, OscilloscopeRingsAndBeatMarkersWhileTheWindowIsOpen)
{
    ProcessorHarness h; // 480 samples, 0.02 beats per block: beat lines every 50 blocks
    const auto& scope = h.processor.oscilloscopeFeed();
    // Different constants on the two channels reveal a swap or a mix in the rings. 100000 samples
    // outlast the 44 blocks run here, 21120 samples in all.
    juce::AudioBuffer<float> sample (2, 100000);
    for (int i = 0; i < sample.getNumSamples(); ++i)
    {
        sample.setSample (0, i, 0.25f);
        sample.setSample (1, i, -0.5f);
    }
    h.processor.oneShots().setBuffer (0, sample);
    h.processor.oneShots().startOneShot (0, 1.0f, false);
    h.head.playing = true;

    h.runBlock();
    EXPECT_EQ (scope.writePosition.load(), 0u); // closed: nothing is written

    h.processor.processorSettings().oscilloscopeOpen = true;
    h.runBlock(); // beat 0.02: no line in this block
    // The first block seen by the open window fills positions 0 to 479: its start stays at 0 while
    // the write position moves on to 480.
    EXPECT_EQ (scope.blockStartPosition.load(), 0u);
    EXPECT_EQ (scope.writePosition.load(), 480u);
    EXPECT_EQ (scope.beatMarkerCounter.load(), 0u);
    EXPECT_FLOAT_EQ (scope.ringA[479], 0.25f);
    EXPECT_FLOAT_EQ (scope.ringB[479], -0.5f);
    EXPECT_TRUE (scope.playing.load());
    EXPECT_NEAR (scope.blockStartBeat.load(), 0.02, 1e-9);

    // The block covers beats 0.99 to 1.01, so beat 1 falls at 0.01 / 0.02 of 480 samples, that is
    // sample 240. The marker position counts from the ring's start, hence 480 + 240 = 720.
    h.head.ppq = 0.99; // beat 1 falls half way into the next block
    h.runBlock();
    EXPECT_EQ (scope.blockStartPosition.load(), 480u);
    EXPECT_EQ (scope.beatMarkerCounter.load(), 1u);
    EXPECT_EQ (scope.beatMarkerPosition.load(), 480u + 240u);
    h.runBlock(); // starts on beat 1.01: that line was marked already
    EXPECT_EQ (scope.beatMarkerCounter.load(), 1u);

    for (int i = 0; i < 40; ++i) // the rings wrap: 43 blocks of 480 samples pass 16384
        h.runBlock();
    // 43 x 480 = 20640, less one ring of 16384, leaves 4256. The head has only reached about beat
    // 1.83 by then, so no second beat line is marked.
    EXPECT_EQ (scope.writePosition.load(), (43u * 480u) % 16384u);
    EXPECT_EQ (scope.beatMarkerCounter.load(), 1u);
}

TEST (BlockFeeds, LockNotePitchFollowsTheOutputAndTheSynthTuning)
{
    using processor::LockNotePitch;
    LockNotePitch lock;
    LockNotePitch::BendRanges ranges;
    juce::MidiBuffer out;
    out.addEvent (juce::MidiMessage::noteOn (2, 69, (juce::uint8) 100), 0);
    out.addEvent (juce::MidiMessage::noteOn (3, 57, (juce::uint8) 100), 1);
    // Note 69 is 440 Hz and note 57 an octave lower is 220 Hz. The last note is the one that
    // started latest, while lowest and highest span everything held.
    lock.follow (out, 0.0, ranges);
    EXPECT_FLOAT_EQ (lock.read().lastNoteHz, 220.0f);
    EXPECT_FLOAT_EQ (lock.read().lowestHz, 220.0f);
    EXPECT_FLOAT_EQ (lock.read().highestHz, 440.0f);

    out.clear();
    // 2048 of the 8192 steps above centre is a quarter, and a quarter of 48 semitones is 12, which
    // lifts note 57 to 69. With the other note released in the same buffer, all three readings
    // meet at 440 Hz.
    out.addEvent (juce::MidiMessage::pitchWheel (3, 8192 + 2048), 0); // a quarter of 48: one octave up
    out.addEvent (juce::MidiMessage::noteOff (2, 69), 1);
    lock.follow (out, 0.0, ranges);
    EXPECT_FLOAT_EQ (lock.read().lastNoteHz, 440.0f);
    EXPECT_FLOAT_EQ (lock.read().lowestHz, 440.0f);
    EXPECT_FLOAT_EQ (lock.read().highestHz, 440.0f);

    ranges.monoMode = true; // channel 1 bends by the pitch-wheel range
    out.clear();
    out.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // Wheel value 0 is the full downward bend. Note 60 arrives at 48, so the range in use for
    // channel 1 here is 12 semitones rather than the 48 applied above.
    out.addEvent (juce::MidiMessage::pitchWheel (1, 0), 1);
    lock.follow (out, 0.0, ranges);
    EXPECT_NEAR (lock.read().lastNoteHz, LockNotePitch::frequencyOf (48.0), 1e-3);
    // Clearing forgets the held notes, so following an empty buffer then gives 0 Hz, the reading
    // for silence.
    lock.clear();
    lock.follow ({}, 0.0, ranges);
    EXPECT_EQ (lock.read().highestHz, 0.0f);

    BuiltInSynth synth; // layer A on at its own pitch, reference 440
    // The offset is in semitones relative to the written note with the reference at 440 Hz.
    EXPECT_DOUBLE_EQ (LockNotePitch::builtInSynthOffset (synth), 0.0);
    synth.setOctave (1);
    synth.setSemitone (-2);
    synth.setLayerPitch (0, 0, 3, 50.0);
    synth.setLayerOn (1, true);
    synth.setLayerPitch (1, -1, 0, 0.0); // the lowest enabled oscillator counts
    synth.setFineTune (880.0 / 2.0);
    // Octave up is +12, the semitone shift -2, and layer 1 an octave down -12, in total -2. Layer
    // 0 is tuned upwards and does not count, because layer 1 lies lower. The reference works out
    // as 880 / 2 = 440 and adds nothing.
    EXPECT_DOUBLE_EQ (LockNotePitch::builtInSynthOffset (synth), 12.0 - 2.0 - 12.0);
    synth.setSubOscillator (true, 0, -2, 0.5f);
    // 466.16376 Hz is one semitone above 440, hence +1. The sub oscillator's two octaves down
    // replace layer 1's single octave instead of adding to it: 1 + 12 - 2 - 24 = -13.
    synth.setFineTune (466.16376);
    EXPECT_NEAR (LockNotePitch::builtInSynthOffset (synth), 1.0 + 12.0 - 2.0 - 24.0, 1e-4);
}

TEST (BlockFeeds, LockNotePitchOfThePlayedSketchUsesTheSelectedSynth)
{
    ProcessorHarness h;
    h.processor.getMainSequence().addNote (ProcessorHarness::note (69, 0.0, 4.0));
    h.processor.builtInSynth().setOctave (1);
    h.processor.processorSettings().oscilloscopeOpen = true;
    h.head.playing = true;
    h.runBlocks (2);
    // Note 69 alone would be 440 Hz; the synth's octave setting doubles it.
    EXPECT_FLOAT_EQ (h.processor.lockNotePitch().read().lastNoteHz, 880.0f);
    EXPECT_FLOAT_EQ (h.processor.lockNotePitch().read().highestHz, 880.0f);

    h.processor.requestStop();
    h.runBlock();
    h.head.playing = false;
    h.runBlock();
    EXPECT_EQ (h.processor.lockNotePitch().read().highestHz, 0.0f); // nothing sounds after the stop
}

TEST (BlockFeeds, LiveRecordingDisplayEveryEighthBlock)
{
    ProcessorHarness h;
    const auto& display = h.processor.liveRecordDisplay();
    h.processor.midiRecorder().setRecording (true);
    h.head.playing = true;

    h.runBlocks (8); // block indices 1..8: one update, nothing held
    EXPECT_EQ (display.changeCounter.load(), 1u);
    EXPECT_EQ (display.views[0].active, 0);

    h.midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 99), 0);
    h.runBlock();
    // The bend arrives in the tenth block, one after the note. The display updates again in the
    // sixteenth, so the note and its bend appear together in that second update.
    h.midi.addEvent (juce::MidiMessage::pitchWheel (2, 12000), 0);
    h.runBlocks (7);
    EXPECT_EQ (display.changeCounter.load(), 2u);
    const auto& view = display.views[0];
    ASSERT_EQ (view.active, 1);
    EXPECT_EQ (view.note, 64);
    EXPECT_EQ (view.velocity, 99);
    // The note starts with the ninth block, at beat 8 x 0.02 = 0.16. The update comes from the
    // sixteenth, which begins at 15 x 0.02 = 0.30.
    EXPECT_NEAR (view.startBeat, 8 * 0.02, 1e-9);
    EXPECT_NEAR (view.currentBeat, 15 * 0.02, 1e-9);
    ASSERT_EQ (view.pitchCount, 2);
    EXPECT_FLOAT_EQ (view.pitch[0][0], 0.0f);
    // Times in the pitch list are fractions of the note's length so far: the bend at beat 0.18
    // gives (0.18 - 0.16) / (0.30 - 0.16) = 1/7.
    EXPECT_NEAR (view.pitch[1][0], 1.0 / 7.0, 1e-5); // the bend arrived one block into the note
    EXPECT_GT (view.pitch[1][1], 0.0f);
    EXPECT_EQ (view.pressureCount, 1);
    EXPECT_EQ (display.views[1].active, 0);

    h.processor.midiRecorder().setRecording (false);
    // Two blocks bring a single update. Emptying the display does not wait for the next eighth
    // block, and it is not repeated while recording stays off.
    h.runBlock();
    h.runBlock();
    EXPECT_EQ (display.changeCounter.load(), 3u); // emptied once
    EXPECT_EQ (view.active, 0);
}

TEST (BlockFeeds, BusyBlocksWithEveryFeedOnDoNotAllocate)
{
    ProcessorHarness h;
    auto& main = h.processor.getMainSequence();
    // Notes start every 0.05 beats and last 0.3, so about six overlap at a time.
    for (int i = 0; i < 200; ++i)
        main.addNote (ProcessorHarness::note (40 + i % 40, i * 0.05, 0.3));
    model::CCAutomationLane ramp;
    ramp.laneId = 1;
    ramp.controller = 74;
    ramp.channel = 0;
    // A slope instead of a step keeps the lane's value changing, and channel 0 multiplies its
    // messages by 16. The second lane drives a macro.
    ramp.points = { point (0.0, 0.0), point (4.0, 1.0), point (8.0, 0.0) };
    main.setCCLanes ({ ramp, stepLane (-1003, 1, 0.2, 0.8) });
    h.processor.parameters().refreshParameterMappings();
    h.processor.processorSettings().oscilloscopeOpen = true;
    h.processor.processorSettings().probeEnabled = true;
    h.processor.midiRecorder().setRecording (true);
    h.head.playing = true;
    h.midi.addEvent (juce::MidiMessage::noteOn (2, 50, (juce::uint8) 100), 0);
    h.runBlocks (20); // warm-up: the host's MIDI buffer reaches its size

    juce::AudioBuffer<float> audio (2, 480);
    const juce::uint8 sysEx[24] = { 0x7e, 0x7f, 0x06, 0x01 };
    int64_t allocations = 0;
    for (int i = 0; i < 200; ++i)
    {
        h.midi.addEvent (juce::MidiMessage::pitchWheel (2, 8192 + i * 20), 7);
        h.midi.addEvent (juce::MidiMessage::createSysExMessage (sysEx, (int) sizeof (sysEx)), 9); // longer than a message holds inline
        h.processor.postEditorMidi (juce::MidiMessage::controllerEvent (16, 74, i % 128));
        // Counting starts after the input events are built, since creating them may allocate on
        // the test's side. Only processBlock lies between the counter's start and its reading.
        const testsupport::AllocationCounter counter;
        h.processor.processBlock (audio, h.midi);
        allocations += counter.count();
        h.midi.clear();
        // processBlock is called directly here, not through the harness's runBlock, so the test
        // clears the input and advances the play head itself.
        h.head.ppq += h.beatsPerBlock();
    }
    EXPECT_EQ (allocations, 0);
    // Shows that recording really collected the bends; otherwise the absence of allocations would
    // prove little.
    EXPECT_GT (h.processor.liveRecordDisplay().views[0].pitchCount, 10);
}

TEST (BlockFeeds, EngineReportsItsBendRangeAndSoundingVoices)
{
    ProcessorHarness h;
    const auto& engine = h.processor.playbackEngine();
    EXPECT_EQ (engine.mpeBendRange(), 48.0);
    EXPECT_EQ (engine.activeVoiceCount(), 0);

    h.processor.processorSettings().mpePitchBendRange = 24;
    h.processor.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 4.0));
    h.processor.getMainSequence().addNote (ProcessorHarness::note (64, 0.0, 4.0));
    h.head.playing = true;
    h.runBlock();
    // The changed setting reaches the engine once a block has run, together with both notes
    // starting at beat 0.
    EXPECT_EQ (engine.mpeBendRange(), 24.0);
    EXPECT_EQ (engine.activeVoiceCount(), 2);

    h.processor.requestStop();
    h.runBlock();
    EXPECT_EQ (engine.activeVoiceCount(), 0);
}

TEST (BlockFeeds, ExactlyOnePatternPlaysTheMainSequence)
{
    ProcessorHarness h;
    auto& arrangement = h.processor.arrangement();
    h.processor.ensureArrangement();
    ASSERT_EQ (arrangement.patterns().size(), 1u);
    // The pattern refers to the processor's own main sequence and does not own it, so edits to
    // that sequence are what the pattern plays.
    EXPECT_EQ (arrangement.patterns()[0]->sequence().get(), &h.processor.getMainSequence());
    EXPECT_FALSE (arrangement.patterns()[0]->ownsSequence());

    h.processor.ensureArrangement(); // already in place: nothing is added
    EXPECT_EQ (arrangement.patterns().size(), 1u);
}

TEST (BlockFeeds, PolyTriggerPlaybackSendsTheLanesAtTheSlotsPosition)
{
    ProcessorHarness h (48000.0, 2400);
    auto& p = h.processor;
    p.processorSettings().playbackMode = 1;
    p.processorSettings().triggerPolyMode = 1;
    processor::TriggerCue cue;
    cue.note = 60;
    cue.beat = 4.0;
    cue.endBeat = 5.0;
    p.triggers().cues() = { cue };
    // The list is edited in place through the reference above and then published, before any block
    // runs.
    p.triggers().publishTriggerState();
    p.getMainSequence().addNote (ProcessorHarness::note (72, 4.0, 0.5));
    // Low before beat 3.9, high after: the local play head starts near 0, the cue's window at 4.
    auto lane = stepLane (1, 1, 0.0, 0.0);
    lane.points = { point (0.0, 0.0), point (3.9, 0.0), point (3.9001, 1.0) };
    p.getMainSequence().setCCLanes ({ lane });

    // The head is left standing: the incoming note 60 starts the cue. Three blocks of 2400 samples
    // last 0.3 beats, so the slot moves from beat 4.0 to about 4.3 while the local head stays
    // below 0.3. A lane read at the local head would send 0 instead of 127.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto events = h.runBlocks (3);
    int sent = 0;
    for (const auto& e : events)
        if (e.message.isControllerOfType (1))
        {
            EXPECT_EQ (e.message.getControllerValue(), 127) << "block " << e.block;
            ++sent;
        }
    // An unchanged value is not repeated, so one message may be all there is. Without this check
    // the loop would also pass when nothing was sent.
    EXPECT_GE (sent, 1);
}

TEST (BlockFeeds, APeakResetHoldsEvenAgainstAStoreTheAudioThreadHadUnderWay)
{
    ProcessorHarness h;
    auto& figures = h.processor.feedsAndMonitors().diagnostics();
    h.processor.processorSettings().probeEnabled = true;
    h.processor.setInstrumentMode (1);
    h.processor.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 4.0));
    h.head.playing = true;
    h.runBlocks (4);
    // Both peaks must be above zero first, or the zeros after the reset would mean nothing.
    ASSERT_GT (figures.enginePeakMs.load(), 0.0f);
    ASSERT_GT (figures.synthPeakMs.load(), 0.0f);

    const auto peaks = [&] {
        return std::vector<float> { figures.enginePeakMs.load(), figures.fxPeakMs.load(), figures.synthPeakMs.load() };
    };
    const std::vector<float> zeros (3, 0.0f);
    // The reset acts twice: the figures read zero at once, before another block runs, and the next
    // block clears them again to catch a late store.
    h.processor.resetAudioPeaks();
    EXPECT_EQ (peaks(), zeros);

    // A decaying-peak update the audio thread had begun before the reset lands after it.
    processor::ScopedPeakTimer::record (figures.synthPeakMs, 5.0f);
    h.processor.processorSettings().probeEnabled = false; // nothing new is measured
    h.runBlock();
    EXPECT_EQ (peaks(), zeros) << "the next block honours the reset";

    // Once honoured, the reset is spent: later peaks stay.
    processor::ScopedPeakTimer::record (figures.synthPeakMs, 5.0f);
    // This block measures nothing and has no reset left to honour, so the stored 5.0 must survive
    // it.
    h.runBlock();
    EXPECT_EQ (figures.synthPeakMs.load(), 5.0f);
}
