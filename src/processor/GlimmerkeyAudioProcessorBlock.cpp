// The audio thread's path through the processor: one call per block, never waiting, never
// allocating. The audio handed back is always silent; the MIDI is the plug-in's output.
#include "processor/GlimmerkeyAudioProcessor.h"

#include "platform/Clock.h"
#include "processor/ScopedPeakTimer.h"
#include "processor/ShortMidiEntry.h"

#include <cmath>

using namespace glimmerkey;

namespace
{
/** Clears the audio on every way out of the block. */
struct SilenceOnExit
{
    juce::AudioBuffer<float>& audio;
    // Runs after runBlock, the snapshot release and finishBlock, whichever return runBlock took.
    // Sound left in the buffer by the clicks or effects is therefore wiped before the host sees
    // it.
    ~SilenceOnExit() { audio.clear(); }
};

// JUCE's defaults count a note-on with velocity 0 as a note-off, so a key release sent in that
// form passes this test too.
bool isNoteOnOrOff (const juce::MidiMessage& m) noexcept
{
    return m.isNoteOn() || m.isNoteOff();
}

// Adds 32 events at sample 0: all sound off (120) and all notes off (123) on each of the 16
// channels. Receivers that ignore one of the two controllers may still obey the other.
void addAllNotesOff (juce::MidiBuffer& out) noexcept
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        out.addEvent (juce::MidiMessage::controllerEvent (channel, 120, 0), 0);
        out.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
    }
}
} // namespace

// runBlock has many early returns, so the two closing calls stand here, where every one of them
// passes. The note pointers runBlock works with come from the snapshot held by blockReader, which
// is why the release comes after it.
void GlimmerkeyAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const SilenceOnExit silence { audio };
    runBlock (audio, midi);
    blockReader.release();
    cuePlayback.finishBlock();
}

void GlimmerkeyAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // JUCE's default passes MIDI through; a bypassed block is silent in both.
    ++blockCallCount;
    bypassBlock (audio, midi);
}

// Shared by the host's bypass and by runBlock when the processor is suspended. It renders nothing
// and sends no note-offs itself.
void GlimmerkeyAudioProcessor::bypassBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    bypassed.store (true);
    // Only the first block of a bypass stretch ends the preview and asks for a stop. runBlock
    // drops the latch on its next block that is not suspended, so a later bypass does this again.
    if (! bypassLatched)
    {
        bypassLatched = true;
        notePreview.endPreview();
        // The request waits until a block reaches the exchange in runBlock. The note-offs thus go
        // out after the bypass, when MIDI leaves the plug-in again.
        local.stopRequested.store (true);
    }
    audio.clear();
    midi.clear();
}

// The order of the tests is the priority: preview, then pending merge, then playlist, then the
// main sequence. With a preview running and playlist playback on, the preview is heard.
GlimmerkeyAudioProcessor::NoteSequence& GlimmerkeyAudioProcessor::chooseSequence() noexcept
{
    if (preview.active.load())
        return previewSequence;
    if (pendingMerge.isActive())
        return mergeSequence;
    if (settings.playlistPlayback.load())
        return playlistSequence;
    return mainSequence;
}

// Reads the newest snapshot and picks the note list for this block. The result points into that
// snapshot, so it may be used only until processBlock releases blockReader. It must run before
// blockTimeline.advance, because it asks the timeline about the previous block.
GlimmerkeyAudioProcessor::PlayedNotes GlimmerkeyAudioProcessor::choosePlayedNotes (NoteSequence& sequence) noexcept
{
    sequence.readSnapshotForAudio (blockReader);
    const auto* snapshot = blockReader.get();

    // Sequences are told apart by address. A switch asks for a resync whatever the version numbers
    // say, since two sequences may carry the same number.
    if (&sequence != playedSequence)
    {
        playedSequence = &sequence;
        engine.requestResync();
    }
    if (&sequence == &previewSequence)
    {
        // A non-zero value is the version a preview waits for; 0 means nothing is awaited. Waiting
        // for 7, a block that reads 6 does nothing, and one that reads 7 resyncs once and stores
        // 0. If another thread stores a new number in between, the exchange fails and that newer
        // wait is kept.
        auto waitFor = notePreview.snapshotVersion.load();
        if (waitFor != 0 && blockReader.version() >= waitFor
            && notePreview.snapshotVersion.compare_exchange_strong (waitFor, 0))
            engine.requestResync();
    }

    // Keeps played.notes non-null when there is no snapshot. Being static, the list outlives this
    // call, as the returned pointer needs.
    static const NoteList noNotes;
    PlayedNotes played;
    played.snapshot = snapshot;
    played.notes = snapshot != nullptr ? &snapshot->notes() : &noNotes;

    // A queued sketch state takes over at a moment the "stateAutoTiming" setting chooses.
    if (snapshot != nullptr && (&sequence == &mainSequence || &sequence == &playlistSequence))
    {
        const auto* queued = snapshot->pendingStateNotes.get();
        if (queued == nullptr)
        {
            // With nothing queued the switch is disarmed, so the next queued state has to wait for
            // its own moment.
            stateSwitchArmed = false;
            lastPendingState = nullptr;
        }
        else
        {
            // Compares pointers, not contents: true only when this snapshot holds the very list
            // currently published for the audio thread.
            const bool matches = queued == pendingStateNotesForAudio.load();
            const int timing = settings.stateAutoTiming.load();
            const bool previousPlayed = blockTimeline.wasPlaying();
            const bool previousJumped = blockTimeline.jumped();
            // After a jump or while stopped the switch may happen at once, whatever the setting.
            // While playing it needs a match, and then timing 0 allows it immediately and timing 1
            // when a bar line is ahead. With other values it waits for a stop or a jump.
            const bool mayHappenNow = previousJumped || ! previousPlayed
                                      || (matches && (timing == 0 || (timing == 1 && blockTimeline.barLineAhead())));
            if (stateSwitchArmed)
            {
                // Already switched, but a newer list was queued: with timing 0 it takes over
                // directly. Remembering its address keeps the resync to one per list.
                if (matches && timing == 0 && queued != lastPendingState)
                {
                    lastPendingState = queued;
                    if (previousPlayed)
                        engine.requestResync();
                }
            }
            else if (mayHappenNow)
            {
                // Stays set over the following blocks until the queue is empty, so the queued
                // notes go on playing while the state is being applied elsewhere.
                stateSwitchArmed = true;
                lastPendingState = queued;
                if (matches && timing == 0 && previousPlayed && ! previousJumped)
                    engine.requestResync();
                applyQueuedPending.store (true);
                // A state chosen through the host parameter (index above 0) is also applied by an
                // asynchronous update, which moves the work off the audio thread.
                if (lastStateIndex > 0)
                {
                    applyQueuedWithoutEditor.store (true);
                    stateSwitchAsync.triggerAsyncUpdate();
                }
            }
            // Without a playback list the snapshot's normal notes go on sounding, even when armed.
            // fromPendingState tells runBlock to use an empty id index and the inverted version.
            if (stateSwitchArmed && snapshot->pendingStatePlaybackNotes != nullptr)
            {
                played.notes = snapshot->pendingStatePlaybackNotes.get();
                played.fromPendingState = true;
            }
        }
    }

    if (played.notes != playedNotesSource || blockReader.version() != playedVersion)
    {
        playedNotesSource = played.notes;
        playedVersion = blockReader.version();
    }
    return played;
}

// Turns two host parameters into actions on their changes. Only blocks that really play get here,
// so a change made while output is disabled is noticed in the first playing block after it.
void GlimmerkeyAudioProcessor::applyControlParameters() noexcept
{
    const float trigger = processorParameters->playTrigger().get();
    // Acts on crossing 0.5, not on the level: 0.2 to 0.7 starts from beat 0, 0.7 to 0.9 does
    // nothing, 0.9 to 0.3 stops.
    if (trigger >= 0.5f && lastPlayTrigger < 0.5f)
    {
        // Drops a stop that arrived after this block's own check; otherwise the next block would
        // end the playback started here.
        local.stopRequested.store (false);
        local.position.store (0.0);
        local.mode.store (0);
        local.playing.store (true);
    }
    else if (trigger < 0.5f && lastPlayTrigger >= 0.5f)
    {
        local.playing.store (false);
        // This block's stop check has already passed, so the next block that reaches it carries
        // this out. As playing is false by then, unless restarted, stopBlock leaves the position
        // where it is.
        local.stopRequested.store (true);
    }
    lastPlayTrigger = trigger;

    const int index = processor::ProcessorParameters::stateParameterIndex (processorParameters->stateSelect().get());
    // Index 0 or below requests nothing but is still remembered. Going 3, 0, 3 therefore requests
    // state 3 twice, while holding 3 requests it once.
    if (index != lastStateIndex)
    {
        lastStateIndex = index;
        if (index > 0)
        {
            requestedState.store (index);
            stateSwitchAsync.triggerAsyncUpdate();
        }
    }
}

// Lets the instrument process the MIDI, mostly to release its notes, and throws its sound away. A
// loaded hosted synth takes precedence over the built-in instrument.
void GlimmerkeyAudioProcessor::renderThroughInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept
{
    if (hostedSynth.isLoaded())
    {
        hostedSynth.setPlayHead (&ownPlayHead);
        hostedSynth.processBlock (audio, midi);
    }
    else if (usesBuiltInInstrument())
        renderInstrument (lastInstrumentMode, audio, midi);
    audio.clear();
}

// Releases each note held from the editor rings on channel 16 and on one output channel. In output
// mode 0, note 60 gets offs on 16 and 14; otherwise on 16 and 1. Emptying the set makes a second
// call add nothing.
void GlimmerkeyAudioProcessor::sendHeldRingNoteOffs (juce::MidiBuffer& out) noexcept
{
    const int otherChannel = settings.midiOutputMode.load() == 0 ? 14 : 1;
    for (int note = 0; note < 128; ++note)
        if (heldRingNotes.test ((size_t) note))
        {
            out.addEvent (juce::MidiMessage::noteOff (16, note, (juce::uint8) 0), 0);
            out.addEvent (juce::MidiMessage::noteOff (otherChannel, note, (juce::uint8) 0), 0);
        }
    heldRingNotes.reset();
}

// A key's bit index is its channel shifted left by 8, plus the note: channel 2, note 60 gives 512
// + 60 = 572. addMidiThrough and the recorder's resent keys use the same layout.
void GlimmerkeyAudioProcessor::sendSoundingKeyOffs (juce::MidiBuffer& out) noexcept
{
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (soundingKeys.test ((size_t) ((channel << 8) | note)))
                out.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0), 0);
    soundingKeys.reset();
}

// Replaces the host's MIDI with the engine's events and leaves engineMidi empty. Whatever still
// needs those events, such as the instrument or the effects, has to read or copy them before this
// call.
void GlimmerkeyAudioProcessor::finishWithMidi (juce::MidiBuffer& midi, int numSamples) noexcept
{
    // The host's buffer keeps its storage from block to block, so after the first blocks this
    // copy no longer grows it. Events past the block's end (a tiny block) go on its last sample.
    midiBridgeOut.push (engineMidi, hostMidi);
    midi.clear();
    // With 32 samples, an event at 40 moves to 31. The lower bound of 0 keeps the range valid for
    // a block with no samples.
    const int last = juce::jmax (0, numSamples - 1);
    for (const auto metadata : engineMidi)
        midi.addEvent (metadata.data, metadata.numBytes, juce::jlimit (0, last, metadata.samplePosition));
    engineMidi.clear();
}

// Returns true when the block is finished and its output written. In trigger playback it returns
// false and leaves the note-offs in engineMidi, so that runBlock goes on and sends them with the
// rest of the block.
bool GlimmerkeyAudioProcessor::stopBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept
{
    const int n = audio.getNumSamples();
    const bool triggerPlayback = settings.playbackMode.load() == 1;
    if (triggerPlayback)
    {
        engine.silenceVoices (engineMidi);
        cuePlayback.resetSlots();
    }
    else
        engine.stop (engineMidi);

    // Only a stop during playback moves the position: back to the preview's start beat, or to the
    // resume position outside trigger playback.
    if (local.playing.load())
    {
        if (preview.active.load())
            local.position.store (preview.startBeat.load());
        else if (! triggerPlayback)
            local.position.store (local.resumePosition.load());
    }
    sendHeldRingNoteOffs (engineMidi);
    // The engine's and the rings' offs must follow the channel remap their note-ons went through.
    // The sounding keys are added afterwards because MIDI through is not remapped and its offs
    // have to keep their channels.
    if (remapWasWanted && ! triggerPlayback)
        engine.remapStopMessages (engineMidi, settings.mpePitchBendRange.load());
    sendSoundingKeyOffs (engineMidi);
    clicks.flushPendingNoteOff (engineMidi, 0);
    lockNote.clear();

    if (triggerPlayback)
        return false; // a cue hit in this very block may start again

    if (hostedSynth.isLoaded() || usesBuiltInInstrument())
    {
        // The instrument still gets this block's host input along with the offs. As the events are
        // merged into engineMidi, they also leave with the output.
        engineMidi.addEvents (hostMidi, 0, -1, 0);
        renderThroughInstrument (audio, engineMidi);
    }
    audio.clear();
    finishWithMidi (midi, n);
    forgetCCLaneOutput();
    // The effects still run on this silent block, without MIDI, rather than skipping it.
    effects.processBlock (audio, getPlayHead() != nullptr ? getPlayHead() : &ownPlayHead, nullptr);
    return true;
}

// Must follow engine.render, as it rewrites the events already in engineMidi, and precede the
// rings and MIDI through, which choose their own channels.
void GlimmerkeyAudioProcessor::applyOutputModeChange() noexcept
{
    const bool wanted = settings.midiOutputMode.load() == 0 && settings.multiChannelOut.load();
    const int lo = settings.multiChLo.load(), hi = settings.multiChHi.load();
    // The channel range counts only while a remap is wanted. Changing the upper channel from 9 to
    // 5 forces a reset with the remap on and goes unnoticed with it off.
    const bool unchanged = wanted == remapWasWanted && (! wanted || (lo == remapLo && hi == remapHi));
    const double bendRange = settings.mpePitchBendRange.load();
    if (unchanged)
    {
        if (wanted)
            engine.remap (engineMidi, bendRange);
        return;
    }

    // The resets are written to a second buffer first, so at sample 0 they come before the new
    // events. Appended to engineMidi instead, they would cut notes starting in this block. Channel
    // 16 gets no reset, and 8192 is the centred wheel.
    scratchMidi.clear();
    for (int channel = 1; channel <= 15; ++channel)
    {
        scratchMidi.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
        scratchMidi.addEvent (juce::MidiMessage::pitchWheel (channel, 8192), 0);
    }
    if (wanted)
    {
        engine.setRemapRange (lo, hi);
        remapLo = lo;
        remapHi = hi;
        engine.remap (engineMidi, bendRange);
    }
    scratchMidi.addEvents (engineMidi, 0, -1, 0);
    // Exchanges the two buffers' storage instead of copying the events back.
    engineMidi.swapWith (scratchMidi);
    remapWasWanted = wanted;
}

// Moves editor messages into engineMidi at sample 0. Channel 16 marks the notes that are rerouted
// here and tracked as held; messages on other channels pass through unchanged.
void GlimmerkeyAudioProcessor::drainEditorRings (bool playing) noexcept
{
    const bool mpe = settings.midiOutputMode.load() == 0;
    const bool monitor = settings.probeEnabled.load();

    // Tracks by note number alone, whatever channel the note was moved to. sendHeldRingNoteOffs
    // relies on this set.
    auto noteHeldOnRing = [this] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
            heldRingNotes.set ((size_t) m.getNoteNumber());
        else if (m.isNoteOff())
            heldRingNotes.reset ((size_t) m.getNoteNumber());
    };

    int monitored = 0;
    rings.drainEditorMidi ([&] (const juce::MidiMessage& message) {
        auto m = message;
        // At most monitorCapacity messages per block are shown. The rest are still played.
        if (monitor && monitored < processor::OutputMonitors::monitorCapacity)
        {
            outputMonitors.addToMidiMonitor (m);
            ++monitored;
        }
        if (m.getChannel() != 16)
        {
            engineMidi.addEvent (m, 0);
            return;
        }
        // These two controllers end here on channel 16: they empty the held set and are not passed
        // on.
        if (m.isController() && (m.getControllerNumber() == 120 || m.getControllerNumber() == 123))
        {
            heldRingNotes.reset();
            return;
        }
        if (mpe)
        {
            // Uses the remapped place of channel 14 if it is a valid channel, 1 to 16. Without a
            // remap, or with a result such as 0, the note stays on 14.
            const int remapped = remapWasWanted ? engine.remappedChannel (14) : 0;
            const int channel = remapped >= 1 && remapped <= 16 ? remapped : 14;
            // While stopped, the last captured pressure, slide (74) and pan (10) go ahead of the
            // note-on. JUCE keeps the insertion order at equal positions, so the note starts with
            // these values already set.
            if (m.isNoteOn() && ! playing)
            {
                engineMidi.addEvent (juce::MidiMessage::channelPressureChange (channel, outputMonitors.lastPressure.load()), 0);
                engineMidi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, outputMonitors.lastSlide.load()), 0);
                engineMidi.addEvent (juce::MidiMessage::controllerEvent (channel, 10, outputMonitors.lastPan.load()), 0);
            }
            m.setChannel (channel);
        }
        else
        {
            // In this mode the notes share channel 1, where a pitch wheel message would bend all
            // of them.
            if (m.isPitchWheel())
                return;
            m.setChannel (1);
        }
        noteHeldOnRing (m);
        engineMidi.addEvent (m, 0);
    });

    bool oldest = true;
    rings.drainTimedMidi ([&] (const juce::MidiMessage& message, int64_t stamp) {
        if (oldest)
        {
            // The input latency follows the age of the oldest waiting message, smoothed.
            const double ageMs = platform::Clock::ticksToSeconds (platform::Clock::ticks() - stamp) * 1000.0;
            const float latency = inputLatencyMs.load();
            // Moves a fifth of the way to the new age: from 10 ms with a message 20 ms old, the
            // result is 12 ms.
            inputLatencyMs.store (latency + 0.2f * ((float) ageMs - latency));
            oldest = false;
        }
        auto m = message;
        if (m.getChannel() != 16)
        {
            engineMidi.addEvent (m, 0);
            return;
        }
        // Timed notes get channel 15, apart from the 14 of the other ring, so channel-wide bend
        // and pressure do not mix. On the shared channel 1 both kinds are dropped.
        if (mpe)
            m.setChannel (15);
        else
        {
            if (m.isPitchWheel() || m.isChannelPressure())
                return;
            m.setChannel (1);
        }
        noteHeldOnRing (m);
        engineMidi.addEvent (m, 0);
    });
}

// Copies the incoming MIDI to the output and keeps soundingKeys and incomingBend in step with it.
// A wheel value of 8192 is stored as 0, 0 as -1, and 16383 as just under 1.
void GlimmerkeyAudioProcessor::addMidiThrough() noexcept
{
    for (const auto metadata : hostMidi)
    {
        engineMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        // Entries that are not short have already been passed on above; they are just not decoded.
        // Building a JUCE message from long data would allocate memory.
        if (! processor::isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        // JUCE reports channel 0 for messages without a channel, so the clamp keeps the indices
        // below in range.
        const int channel = juce::jlimit (1, 16, m.getChannel());
        if (m.isNoteOn())
            soundingKeys.set ((size_t) ((channel << 8) | m.getNoteNumber()));
        else if (m.isNoteOff())
        {
            const auto key = (size_t) ((channel << 8) | m.getNoteNumber());
            // An off that matches no sounding key on its own channel clears the note on all
            // channels. With note 60 held on channel 2, an off on channel 3 still removes it.
            if (soundingKeys.test (key))
                soundingKeys.reset (key);
            else
                for (int other = 1; other <= 16; ++other)
                    soundingKeys.reset ((size_t) ((other << 8) | m.getNoteNumber()));
        }
        else if (m.isPitchWheel())
            incomingBend[(size_t) channel] = (float) (m.getPitchWheelValue() - 8192) / 8192.0f;
    }
}

// Gathers input, deals with stops and resets, renders the engine, adds the other MIDI sources and
// writes the output. Each early return clears midi or replaces it, because input left in that
// buffer would go out as output.
void GlimmerkeyAudioProcessor::runBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    ++blockCallCount;
    outputMonitors.resetMidiMonitor();
    ++blockIndex;
    const int n = audio.getNumSamples();

    // Timeline inputs and the played notes.
    const auto [numerator, denominator] = transport.timeSignature();
    timelineSettings.numerator = numerator;
    timelineSettings.denominator = denominator;
    timelineSettings.loopStartBar = settings.loopStartBar.load();
    timelineSettings.loopCount = settings.loopCount.load();
    timelineSettings.triggerPlayback = settings.playbackMode.load() == 1;
    timelineSettings.range = transport.readTransportRange();
    // Read before the sequence is chosen. If a preview starts in between, the timeline gets the
    // older number now and sees the change in the next block.
    const int previewGeneration = preview.generation.load();
    const auto played = choosePlayedNotes (chooseSequence());

    // Incoming MIDI is worked on in a buffer of our own, reserved in advance.
    hostMidi.clear();
    hostMidi.addEvents (midi, 0, -1, 0);
    const auto now = juce::Time::getMillisecondCounter();
    for (const auto metadata : hostMidi)
        if (processor::isShortMidiEntry (metadata) && isNoteOnOrOff (metadata.getMessage()))
        {
            lastHostNoteMs.store (now);
            break;
        }

    // Hardware input ports: their queued messages join the host's at the block start.
    externalInput.stampBlockTime (now);
    // Comes after the note check above, so ignored host notes still update lastHostNoteMs, and
    // before the drain, so the hardware messages survive.
    if (externalInput.isAnyInputOpen() && settings.midiInIgnoreHost.load())
        hostMidi.clear();
    externalInput.drainInto (hostMidi);

    auto* hostPlayHead = getPlayHead();
    if (settings.playbackMode.load() != 1)
        midiGenerator.processBlock (hostMidi, hostPlayHead != nullptr ? hostPlayHead : &ownPlayHead, n);

    // The buffer still holds the host's input here; later steps clear it or render over it.
    // Standing before the returns below, the recorder is also fed during suspension and export.
    if (recorder.isActive())
    {
        std::array<juce::AudioBuffer<float>, 4> views;
        std::array<const juce::AudioBuffer<float>*, 4> inputs {};
        int numInputs = 0;
        for (int b = 0; b < juce::jmin (getBusCount (true), (int) views.size()); ++b)
            if (auto* inputBus = getBus (true, b); inputBus != nullptr && inputBus->isEnabled())
            {
                // Enabled buses are packed without gaps: with buses 0 and 2 enabled, they become
                // inputs 0 and 1. The views array must live until feed.process returns, as inputs
                // points into it.
                views[(size_t) numInputs] = getBusBuffer (audio, true, b);
                inputs[(size_t) numInputs] = &views[(size_t) numInputs];
                ++numInputs;
            }
        feed.process (inputs.data(), numInputs, n, currentSampleRate);
    }

    // Returning before the exchanges below keeps a panic or stop request pending for the next
    // block that has samples.
    if (n <= 0)
    {
        midi.clear();
        return;
    }

    lastAudioBlockMs.store (now);
    if (isSuspended())
    {
        bypassBlock (audio, midi);
        return;
    }
    bypassed.store (false);
    bypassLatched = false;

    if (settings.exportRendering.load())
    {
        midi.clear();
        return;
    }

    // Tries once and gives up the block rather than wait. The export flag is read again because it
    // may have been set between the first test and taking the lock.
    const juce::ScopedTryLock lock (processorLock);
    if (! lock.isLocked() || settings.exportRendering.load())
    {
        midi.clear();
        return;
    }

    // The instrument that was playing gets all its notes released once.
    const int mode = settings.instrumentMode.load();
    if (mode != lastInstrumentMode)
    {
        // The old mode is needed for this render, so lastInstrumentMode is updated only
        // afterwards. The resets reach the instrument alone, not the MIDI output.
        if (lastInstrumentMode != 0)
        {
            instrumentResetMidi.clear();
            addAllNotesOff (instrumentResetMidi);
            renderInstrument (lastInstrumentMode, audio, instrumentResetMidi);
            audio.clear();
        }
        lastInstrumentMode = mode;
    }

    engineMidi.clear();

    // The exchange takes the request exactly once; several requests before this block become one.
    // The instrument is rendered before finishWithMidi, which empties engineMidi.
    if (panicRequested.exchange (false))
    {
        engine.stop (engineMidi);
        sendHeldRingNoteOffs (engineMidi);
        sendSoundingKeyOffs (engineMidi);
        addAllNotesOff (engineMidi);
        renderThroughInstrument (audio, engineMidi);
        finishWithMidi (midi, n);
        forgetCCLaneOutput();
        return;
    }

    if (local.stopRequested.exchange (false) && stopBlock (audio, midi))
        return;

    noteRecorder.traceRawInput (hostMidi);

    // Waiting editor messages are discarded so they do not all sound when output comes back. A
    // click note that is still on gets its off before the block ends.
    if (! settings.outputEnabled.load())
    {
        rings.discardEditorMidi();
        heldRingNotes.reset();
        soundingKeys.reset();
        audio.clear();
        if (clicks.hasPendingNoteOff())
        {
            clicks.flushPendingNoteOff (engineMidi, 0);
            renderThroughInstrument (audio, engineMidi);
        }
        finishWithMidi (midi, n);
        return;
    }

    // The block plays.
    applyControlParameters();
    // From here on, live input counts as host MIDI: it can be learned, start cues, be recorded and
    // pass through.
    rings.drainLiveInput ([this] (const juce::MidiMessage& m) { hostMidi.addEvent (m, 0); });
    learn.learnKeys (hostMidi);
    processor::InputLearn::learnCue (triggerState, hostMidi,
                                     rings.findWaitingEditorMidi ([] (const juce::MidiMessage& m) { return m.isNoteOn(); }));

    // Trigger playback: played keys start cues (the host's play head is read first for the cues' sync).
    const auto host = hostReader.read (hostPlayHead);
    const bool triggerMode = timelineSettings.triggerPlayback;
    const auto cueSettings = triggerSettings();
    processor::TriggerPlayback::BlockInputs cueInputs;
    cueInputs.host = host;
    cueInputs.numSamples = n;
    cueInputs.sampleRate = currentSampleRate;
    cueInputs.previewRunning = preview.active.load();
    cueInputs.played = played.notes;
    // A queued state shares its snapshot's version number, so the bits are inverted to tell the
    // two lists apart: version 5 becomes ~5.
    cueInputs.playedVersion = played.fromPendingState ? ~blockReader.version() : blockReader.version();
    if (triggerMode)
        cuePlayback.handleCueHits (hostMidi, engineMidi, engine.playbackEngine(), cueSettings, cueInputs);
    else
        cuePlayback.leaveTriggerPlayback (engineMidi, engine.playbackEngine());

    hostPlayingForPreview.store (host.playing);
    ownPlayHead.tempo = host.tempo;
    // Follows the handling of cue hits and precedes advanceLocal, which needs the beat range
    // worked out here.
    currentBlock = blockTimeline.advance (host, timelineSettings, n, currentSampleRate, previewGeneration);
    const auto& block = currentBlock;
    if (triggerMode)
        cuePlayback.advanceLocal (block.start, block.length, cueSettings, cueInputs);
    const auto* cueNotes = triggerMode ? cuePlayback.notesForEngine (block.start, block.start + block.length, cueSettings,
                                                                     cueInputs, engine.playbackEngine())
                                       : nullptr;

    processor::EngineBridge::Settings engineSettings;
    engineSettings.mpeBendRange = settings.mpePitchBendRange.load();
    engineSettings.managerBendRange = settings.mpeManagerBendRange.load();
    engineSettings.wheelEnabled = settings.mpeWheelEnabled.load();
    engineSettings.outputMode = settings.midiOutputMode.load();
    engineSettings.monoBendRange = settings.monoBendRange.load();
    engineSettings.lanesEnabled = timelineSettings.triggerPlayback && settings.triggerPolyMode.load() == 1;
    engine.applySettings (engineSettings);
    if (triggerMode)
        cuePlayback.applyRoutes (engine.playbackEngine(), cueSettings, engineMidi);
    const bool monoMode = engineSettings.outputMode == 1;
    synth.setBendRanges (engineSettings.mpeBendRange, engineSettings.monoBendRange, monoMode);
    sampler.setBendRanges (engineSettings.mpeBendRange, engineSettings.monoBendRange, monoMode);
    soundFont.setAutoBendRange (engineSettings.mpeBendRange);
    soundFont.setMonoBendRange (engineSettings.monoBendRange, monoMode);
    {
        const processor::ScopedPeakTimer timer (enginePeakMs, settings.probeEnabled.load());
        static const processor::EngineBridge::IdIndex noIndex;
        const auto& index = (played.snapshot != nullptr && ! played.fromPendingState) ? played.snapshot->idIndex : noIndex;
        // A queued state's list has no id index of its own; its version keeps its start order apart.
        const auto version = played.fromPendingState ? ~blockReader.version() : blockReader.version();
        if (cueNotes != nullptr)
            engine.render (engineMidi, *cueNotes, block.start, block.start + block.length, n, block.playing);
        else
            engine.render (engineMidi, *played.notes, index, version, block.start, block.start + block.length, n, block.playing);
    }
    applyOutputModeChange();
    blockTimeline.finishBlock (block, timelineSettings, lastStateIndex);
    // Taken before the ring messages are added, so the values come from the engine's own events.
    // drainEditorRings then uses them for notes played while stopped.
    outputMonitors.captureLastExpression (engineMidi);
    if (block.playing)
    {
        // Poly trigger playback sends the lanes at the looped position of the latest slot.
        double laneBeat = block.start;
        if (engineSettings.lanesEnabled)
            cuePlayback.polyLaneBeat (block.start, laneBeat);
        emitCCLanes (laneBeat, block.length, n, engineMidi);
    }

    if (recorder.isActive())
        recorder.markBlockBeat (block.playing ? block.start + block.length : local.position.load());
    ownPlayHead.position = block.start;
    ownPlayHead.playing = blockTimeline.playHeadRunning (block, n, currentSampleRate) || timelineSettings.triggerPlayback;

    recordIncomingMidi (block, host.tempo, n);
    learn.publishControllers (hostMidi);
    drainEditorRings (block.playing);

    processor::Metronome::Block clickBlock;
    clickBlock.startBeat = block.start;
    clickBlock.lengthBeats = block.length;
    clickBlock.numSamples = n;
    clickBlock.playing = block.playing;
    clickBlock.rollPreviewRunning = preview.active.load() && preview.owner.load() == 1;
    clickBlock.tempo = host.tempo;
    clickBlock.sampleRate = currentSampleRate;
    clickBlock.numerator = numerator;
    clickBlock.denominator = denominator;
    clicks.processMidiClick (engineMidi, clickBlock);

    // Uses its own buffer so that the resets reach the instrument without appearing in the MIDI
    // output.
    if (resetInstrumentPending)
    {
        instrumentResetMidi.clear();
        addAllNotesOff (instrumentResetMidi);
        renderThroughInstrument (audio, instrumentResetMidi);
        resetInstrumentPending = false;
    }

    // MIDI through and the outputs.
    if (hostedSynth.slotActive.load())
        hostedSynth.setPlayHead (&ownPlayHead);
    addMidiThrough();
    // finishWithMidi empties engineMidi before the effects run, so they get a copy, made only when
    // one of them takes MIDI.
    const bool fxTakesMidi = effects.hasMidiReceivers();
    if (fxTakesMidi)
    {
        fxMidi.clear();
        fxMidi.addEvents (engineMidi, 0, -1, 0);
    }
    audio.clear();
    finishWithMidi (midi, n);
    outputMonitors.publishSounding (soundingKeys, incomingBend, pitchBendRange());

    // Audio for the meters and scopes only.
    oneShotPlayer.process (audio, n);
    {
        const processor::ScopedPeakTimer timer (fxPeakMs, settings.probeEnabled.load());
        effects.processBlock (audio, hostPlayHead != nullptr ? hostPlayHead : &ownPlayHead, fxTakesMidi ? &fxMidi : nullptr);
    }
    outputMonitors.measureMeters (audio, n);
    outputMonitors.feedScope (audio, n);
    if (block.playing)
    {
        // The release below is made for each acquire, also when there is no layer to play.
        const auto* layer = spectral.acquirePlayback();
        if (layer != nullptr && layer->hasAudibleLayer)
        {
            if (layer->soloed)
                audio.clear();
            // The last argument is beats per sample: at 120 bpm and 48000 Hz, 2 / 48000, about
            // 0.00004.
            spectral.renderLayer (audio, block.start, (host.tempo / 60.0) / currentSampleRate);
        }
        spectral.releasePlayback();
    }
    clicks.mixAudioClicks (audio, n);
    liveRecord.update (blockIndex, noteRecorder.isRecording(), block.start, noteRecorder);
    if (settings.audioMuted.load())
        audio.clear();
    feedOscilloscope (audio, midi, block, host.tempo);
    latencyTone.process (audio, n, currentSampleRate);
}

// Takes the time signature from timelineSettings, so runBlock has to fill that in before calling
// this.
processor::TriggerPlayback::Settings GlimmerkeyAudioProcessor::triggerSettings() const noexcept
{
    processor::TriggerPlayback::Settings s;
    s.poly = settings.triggerPolyMode.load() == 1;
    s.triggerNote = settings.triggerNote.load();
    s.loopWhileHeld = settings.triggerLoopWhileHeld.load();
    s.tieAtLoop = settings.triggerTieAtLoop.load();
    s.playlistPlayback = settings.playlistPlayback.load();
    s.beatsPerBar = processor::BlockTimeline::beatsPerBar (timelineSettings.numerator, timelineSettings.denominator);
    return s;
}

// Needs the block from blockTimeline.advance, and runs before addMidiThrough so that the recorder
// works on hostMidi before it is copied to the output.
void GlimmerkeyAudioProcessor::recordIncomingMidi (const processor::BlockTimeline::Block& block, double tempo, int numSamples) noexcept
{
    processor::MidiRecorder::BlockContext context;
    context.startBeat = block.start;
    context.lengthBeats = block.length;
    context.numSamples = numSamples;
    context.tempo = tempo;
    context.transportPlaying = block.playing;
    context.previewRunning = preview.active.load();
    const auto range = timelineSettings.range;
    context.cycleOn = range.cycleOn;
    context.cycleStart = range.cycleStart;
    context.cycleEnd = range.cycleEnd;
    context.rangeEnd = range.end;
    context.pitchBendRange = pitchBendRange();
    context.mpeWheelEnabled = settings.mpeWheelEnabled.load();
    context.managerBendRange = settings.mpeManagerBendRange.load();
    noteRecorder.setRecordOffsetMs (settings.recordOffsetMs.load());

    const auto result = noteRecorder.recordBlock (hostMidi, engineMidi, context);
    // Marks the keys the recorder sent again as sounding, so that a later stop or panic releases
    // them too.
    for (int i = 0; i < result.numResent; ++i)
        soundingKeys.set ((size_t) result.resentKeys[(size_t) i]);
}
