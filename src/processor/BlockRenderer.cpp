/*
 * Renders one audio block: it gathers incoming MIDI in hostMidi, lets the engine, lanes, window
 * messages and click write into engineMidi, and delivers that as the plug-in's MIDI output. Normal
 * and bypassed calls share processBlockOf, which wraps runBlock so that its clean-up follows
 * whichever step ended the block. Audio is rendered only for meters, scopes and hosted parts and
 * is cleared at the end. The order inside runBlock matters, because later steps read what earlier
 * ones left in engineMidi, timelineSettings and currentBlock. Sounding notes are tracked in two
 * sets, heldRingNotes and soundingKeys, so that a stop or panic can release them.
 */
#include "processor/BlockRenderer.h"

#include "platform/Clock.h"
#include "processor/FeedsAndMonitors.h"
#include "processor/InstrumentRack.h"
#include "processor/MidiPorts.h"
#include "processor/ProcessorSettings.h"
#include "processor/ScopedPeakTimer.h"
#include "processor/ShortMidiEntry.h"
#include "processor/SketchDocument.h"
#include "processor/TransportState.h"
#include "processor/TuneKeyFollower.h"
#include "processor/engine/CCLaneOutput.h"
#include "processor/engine/PlaybackEngine.h"
#include "processor/midi/MidiBufferAppend.h"

#include <cmath>

namespace glimmerkey::processor
{

namespace
{
/** Clears the audio on every way out of the block. */
struct SilenceOnExit
{
    juce::AudioBuffer<float>& audio;
    ~SilenceOnExit() { audio.clear(); }
};

bool isNoteOnOrOff (const juce::MidiMessage& m) noexcept
{
    return m.isNoteOn() || m.isNoteOff();
}

void addAllNotesOff (juce::MidiBuffer& out) noexcept
{
    // Controller 120 cuts all sound and 123 releases all keys; both go out on each channel at
    // sample 0, which makes 32 events.
    for (int channel = 1; channel <= 16; ++channel)
    {
        out.addEvent (juce::MidiMessage::controllerEvent (channel, 120, 0), 0);
        out.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
    }
}
} // namespace

// Each sequence gets a lane renderer of its own, which remembers what it last sent. laneRendererOf
// pairs them up again by comparing sequence addresses, so a further sequence needs both a renderer
// here and a branch there.
BlockRenderer::BlockRenderer (const Parts& parts)
    : host (parts.host),
      settings (parts.settings),
      transport (parts.transport),
      sketch (parts.sketch),
      ports (parts.ports),
      instruments (parts.instruments),
      feeds (parts.feeds),
      processorLock (parts.processorLock),
      notePreview (sketch.previewSequence(), local, preview, hostPlayingForPreview),
      // The merge hears the sequence the block would play without it.
      pendingMerge (sketch.mergeSequence(), sketch.mainSequence(), sketch.playlistSequence(),
                    sketch.playbackFeed().playsFromPlaylistModel()),
      cuePlayback (sketch.triggers(), local, blockTimeline),
      mainLanes (sketch.mainSequence()),
      playlistLanes (sketch.playlistSequence()),
      mergeLanes (sketch.mergeSequence()),
      previewLanes (sketch.previewSequence())
{
    cuePlayback.connectClipSource (sketch.playbackFeed()); // trigger clips of the playlist
    // Message-thread buffers reserved up front: the block path never grows them.
    reserveBuffers();
}

void BlockRenderer::prepareEngine (double sampleRate, int blockSize)
{
    currentSampleRate = sampleRate;
    currentBlockSize = blockSize;
    engine.prepare();
}

void BlockRenderer::reserveBuffers()
{
    cuePlayback.prepare(); // the trigger reset: slots and held keys
    // The engine fills a block's buffer up to the room it knows the block path reserves.
    static_assert (PlaybackEngine::midiRoomBytes <= HostMidiOutput::reservedBytes);
    // scratchMidi needs the same room as engineMidi because applyOutputModeChange swaps the two.
    for (auto* buffer : { &hostMidi, &engineMidi, &fxMidi, &scratchMidi })
        buffer->ensureSize (HostMidiOutput::reservedBytes);
    // This buffer only carries the 32 controllers of addAllNotesOff. At three data bytes plus
    // JUCE's six-byte event header they take 288 bytes.
    instrumentResetMidi.ensureSize (2048);
    hostOutput.reserve();
}

bool BlockRenderer::startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner)
{
    // The preview gets the host state as last read by a block. runBlock refreshes the flag only in
    // blocks that reach the timeline step, so it is copied here before the preview starts.
    hostPlayingForPreview.store (hostReader.hostPlaying.load());
    return notePreview.startPreview (notes, startBeat, lengthBeats, loop, owner);
}

void BlockRenderer::setSoloCount (int count, bool markChanged)
{
    soloCount.store (count);
    engine.setSoloCount (count);
    // With markChanged false the engine learns the new count but is not asked to resync.
    if (markChanged)
        engine.requestResync();
}

int BlockRenderer::pitchBendRange() const noexcept
{
    // The recorder and the display of sounding notes both take their range from here, so they
    // interpret the same bend alike.
    return TransportState::pitchBendRange (settings.mpePitchBendRange.load(), settings.monoBendRange.load(),
                                           settings.midiOutputMode.load(), settings.bendRangeOverride.load());
}

void BlockRenderer::process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    processBlockOf (audio, midi, false);
}

void BlockRenderer::processBlockOf (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, bool hostBypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    // Declared ahead of the other work so that its destructor runs after endProbe, which still has
    // to read the samples.
    const SilenceOnExit silence { audio };
    probe.setEnabled (settings.probeEnabled.load());
    probe.beginBlock();
    feeds.diagnostics().honourPeakReset();
    runBlock (audio, midi, hostBypassed);
    // The played note lists point into the snapshot that blockReader took in choosePlayedNotes, so
    // it may be let go only once runBlock has returned.
    blockReader.release();
    cuePlayback.finishBlock();
    endProbe (audio, midi); // whichever step ended the block, before the audio is cleared
}

void BlockRenderer::endProbe (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept
{
    if (! probe.isEnabled())
        return;
    // At this point the buffer holds what the block sends out, or nothing if the block ended early
    // with an empty output.
    for (const auto metadata : midi)
        probe.monitorMidi (metadata.data, metadata.numBytes);
    const bool playing = local.playing.load() || hostReader.hostPlaying.load();
    // Only the first channel is probed; a layout without channels passes null in its place.
    probe.endBlock (audio.getNumChannels() > 0 ? audio.getReadPointer (0) : nullptr, audio.getNumSamples(),
                    currentSampleRate, playing);
}

void BlockRenderer::processBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // JUCE's default passes MIDI through; a bypassed block is silent in both.
    processBlockOf (audio, midi, true);
}

void BlockRenderer::bypassBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    feeds.diagnostics().bypassed.store (true);
    // The latch makes the preview end and the stop request happen once per stretch of bypassed
    // blocks. The request stays pending through the bypass, since bypassed blocks return before it
    // is read, and the first block that gets as far as the stop check releases what was held.
    if (! bypassLatched)
    {
        bypassLatched = true;
        notePreview.endPreview();
        local.stopRequested.store (true);
    }
    audio.clear();
    midi.clear();
}

// The order is the priority: a running preview hides an active merge, and a merge hides both the
// playlist and the main sequence.
BlockRenderer::NoteSequence& BlockRenderer::chooseSequence() noexcept
{
    if (preview.active.load())
        return sketch.previewSequence();
    if (pendingMerge.isActive())
        return sketch.mergeSequence();
    // The feed plays the playlist sequence for an arrangement (or a bound pattern) that the main
    // sequence cannot stand in for.
    if (sketch.playbackFeed().shouldPlayFromPlaylistModel())
        return sketch.playlistSequence();
    return sketch.mainSequence();
}

BlockRenderer::PlayedNotes BlockRenderer::choosePlayedNotes (NoteSequence& sequence) noexcept
{
    sequence.readSnapshotForAudio (blockReader);
    const auto* snapshot = blockReader.get();

    // Voices started from the previous sequence do not belong to the new one, so a change of
    // sequence asks the engine to resync.
    if (&sequence != playedSequence)
    {
        playedSequence = &sequence;
        engine.requestResync();
    }
    if (&sequence == &sketch.previewSequence())
    {
        // A preview waits for the snapshot that contains its notes. With 7 awaited, a snapshot of
        // version 6 does nothing, while version 7 swaps the 7 for 0 and resyncs once. If another
        // value was stored in the meantime the exchange fails, and that value stays for a later
        // block instead of being wiped.
        auto waitFor = notePreview.snapshotVersion.load();
        if (waitFor != 0 && blockReader.version() >= waitFor
            && notePreview.snapshotVersion.compare_exchange_strong (waitFor, 0))
            engine.requestResync();
    }

    static const model::PublishedNoteList noNotes;
    PlayedNotes played;
    played.snapshot = snapshot;
    // The empty list stands in until a snapshot exists, so played.notes can be dereferenced
    // without a check.
    played.notes = snapshot != nullptr ? &snapshot->notes() : &noNotes;

    // A queued sketch state takes over at a moment the "stateAutoTiming" setting chooses.
    if (snapshot != nullptr && (&sequence == &sketch.mainSequence() || &sequence == &sketch.playlistSequence()))
    {
        const auto* queued = snapshot->pendingStateNotes.get();
        // An empty queue disarms the switch, so the next queued state has to wait for its own
        // moment.
        if (queued == nullptr)
        {
            stateSwitchArmed = false;
            lastPendingState = nullptr;
        }
        else
        {
            const bool matches = queued == sketch.pendingStateNotesForAudio();
            const int timing = settings.stateAutoTiming.load();
            const bool previousPlayed = blockTimeline.wasPlaying();
            const bool previousJumped = blockTimeline.jumped();
            // A stopped or jumped timeline lets the state in whatever the setting. During steady
            // playback the queued list must still be the sketch's current one, and then timing 0
            // switches at once and timing 1 waits for a bar line ahead. Any other value waits for
            // a stop or a jump.
            const bool mayHappenNow = previousJumped || ! previousPlayed
                                      || (matches && (timing == 0 || (timing == 1 && blockTimeline.barLineAhead())));
            // Once armed, the switch stays armed until the queue empties. A state queued on top of
            // the first therefore takes over without waiting again, and with timing 0 it also
            // resyncs the engine if the block before was playing.
            if (stateSwitchArmed)
            {
                if (matches && timing == 0 && queued != lastPendingState)
                {
                    lastPendingState = queued;
                    if (previousPlayed)
                        engine.requestResync();
                }
            }
            else if (mayHappenNow)
            {
                stateSwitchArmed = true;
                lastPendingState = queued;
                // The resync is for an immediate change in the middle of steady playback; a switch
                // at a bar line, after a jump or from standstill does not ask for one here.
                if (matches && timing == 0 && previousPlayed && ! previousJumped)
                    engine.requestResync();
                // The message thread polls the flag: the block never posts to it.
                sketch.markQueuedStateDue (lastStateIndex > 0);
            }
            if (stateSwitchArmed && snapshot->pendingStatePlaybackNotes != nullptr)
            {
                // The snapshot and its version stay the same while the notes differ, so the flag
                // tells runBlock to report a different version to the cues.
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

void BlockRenderer::applyControlParameters() noexcept
{
    const float trigger = instruments.parameters().playTrigger().get();
    // Only a crossing of 0.5 counts: going from 0.2 to 0.7 starts playback from beat 0, and
    // staying at 0.7 does nothing more.
    if (trigger >= 0.5f && lastPlayTrigger < 0.5f)
    {
        // Drops a stop that was asked for after this block's own stop check; left pending, it
        // would end the new start in the next block.
        local.stopRequested.store (false);
        local.position.store (0.0);
        local.mode.store (0);
        local.playing.store (true);
    }
    else if (trigger < 0.5f && lastPlayTrigger >= 0.5f)
    {
        local.playing.store (false);
        // This block's stop check has already run, so the next one picks the request up. Because
        // playing is false by then, stopBlock leaves the position where it is.
        local.stopRequested.store (true);
    }
    lastPlayTrigger = trigger;

    const int index = ProcessorParameters::stateParameterIndex (instruments.parameters().stateSelect().get());
    // The index is remembered even when it falls to 0, so choosing the same state again afterwards
    // counts as a new request.
    if (index != lastStateIndex)
    {
        lastStateIndex = index;
        if (index > 0)
            sketch.requestState (index); // polled by the message thread
    }
}

// Runs the instrument so that it takes in the MIDI, then throws its sound away. A loaded hosted
// synth goes before the built-in instruments, which are rendered in lastInstrumentMode, so a mode
// change must have updated that first.
void BlockRenderer::renderThroughInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept
{
    const ScopedPeakTimer timer (feeds.diagnostics().synthPeakMs, settings.probeEnabled.load());
    if (instruments.synthHost().isLoaded())
    {
        instruments.synthHost().setPlayHead (&instruments.playHead());
        instruments.synthHost().processBlock (audio, midi);
    }
    else if (instruments.usesBuiltInInstrument())
        instruments.renderInstrument (lastInstrumentMode, audio, midi);
    audio.clear();
}

void BlockRenderer::sendHeldRingNoteOffs (juce::MidiBuffer& out) noexcept
{
    // The set remembers keys without channels. The releases therefore go out on 16 and on the
    // channel drainEditorRings gives editor notes: 14 in MPE mode, 1 otherwise.
    const int otherChannel = settings.midiOutputMode.load() == 0 ? 14 : 1;
    for (int note = 0; note < 128; ++note)
        if (heldRingNotes.test ((size_t) note))
        {
            out.addEvent (juce::MidiMessage::noteOff (16, note, (juce::uint8) 0), 0);
            out.addEvent (juce::MidiMessage::noteOff (otherChannel, note, (juce::uint8) 0), 0);
        }
    heldRingNotes.reset();
}

void BlockRenderer::sendSoundingKeyOffs (juce::MidiBuffer& out) noexcept
{
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (soundingKeys.test ((size_t) ((channel << 8) | note)))
                out.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0), 0);
    soundingKeys.reset();
}

void BlockRenderer::finishWithMidi (juce::MidiBuffer& midi, int numSamples) noexcept
{
    ports.bridge().push (engineMidi, hostMidi);
    hostOutput.deliver (engineMidi, midi, numSamples);
    // Emptied only after the bridge and the host output have both read it. Anything that needs the
    // block's MIDI later must use `midi` or a copy.
    engineMidi.clear();
}

// Releases everything that sounds and returns true when the stop has finished the block. In
// trigger playback it returns false with the releases left in engineMidi, and runBlock goes on
// adding to them.
bool BlockRenderer::stopBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept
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

    // A stop during a preview rewinds to the preview's start, and otherwise to the resume
    // position. Trigger playback keeps the position, and so does a transport that has already
    // stopped.
    if (local.playing.load())
    {
        if (preview.active.load())
            local.position.store (preview.startBeat.load());
        else if (! triggerPlayback)
            local.position.store (local.resumePosition.load());
    }
    sendHeldRingNoteOffs (engineMidi);
    if (remapWasWanted && ! triggerPlayback)
        engine.remapStopMessages (engineMidi, settings.mpePitchBendRange.load());
    sendSoundingKeyOffs (engineMidi);
    feeds.metronome().flushPendingNoteOff (engineMidi, 0);
    feeds.lockNotePitch().clear();

    if (triggerPlayback)
        return false; // a cue hit in this very block may start again

    if (instruments.synthHost().isLoaded() || instruments.usesBuiltInInstrument())
    {
        // The instrument hears the block's incoming MIDI together with the releases.
        engineMidi.addEvents (hostMidi, 0, -1, 0);
        renderThroughInstrument (audio, engineMidi);
    }
    audio.clear();
    finishWithMidi (midi, n);
    forgetCCLaneOutput();
    // The effects still run for this block, on silence and without MIDI.
    instruments.fxChain().processBlock (audio, playHeadForHostedPlugins(), nullptr);
    return true;
}

void BlockRenderer::applyOutputModeChange() noexcept
{
    const bool wanted = settings.midiOutputMode.load() == 0 && settings.multiChannelOut.load();
    const int lo = settings.multiChLo.load(), hi = settings.multiChHi.load();
    // The range counts only while remapping is on: with it off in both blocks a new range changes
    // nothing, but going from 2..8 to 2..10 with it on is a change.
    const bool unchanged = wanted == remapWasWanted && (! wanted || (lo == remapLo && hi == remapHi));
    const double bendRange = settings.mpePitchBendRange.load();
    if (unchanged)
    {
        // With nothing changed, the block's events only need moving to their channels.
        if (wanted)
            engine.remap (engineMidi, bendRange);
        return;
    }

    scratchMidi.clear();
    feeds.voiceEngine().requestReset();
    // Notes and bends sent under the old layout would otherwise hang on channels the new one may
    // not use, so channels 1 to 15 get a release and a centred wheel (8192).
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
        // The block's events are remapped before the resets join them, so the resets stay on the
        // channels they were written for.
        engine.remap (engineMidi, bendRange);
    }
    appendEventsFrom (scratchMidi, engineMidi, 0); // the resets above are all at sample 0
    // scratchMidi now has the resets first and the block's events behind them. The other way
    // round, a reset at sample 0 would cut a note that starts there.
    engineMidi.swapWith (scratchMidi);
    remapWasWanted = wanted;
}

void BlockRenderer::drainEditorRings (bool playing) noexcept
{
    const bool mpe = settings.midiOutputMode.load() == 0;
    const bool monitor = settings.probeEnabled.load();

    // Tracks keys by note number only, so the same key held from both rings is one entry, and
    // either release clears it.
    auto noteHeldOnRing = [this] (const juce::MidiMessage& m) {
        if (m.isNoteOn())
            heldRingNotes.set ((size_t) m.getNoteNumber());
        else if (m.isNoteOff())
            heldRingNotes.reset ((size_t) m.getNoteNumber());
    };

    int monitored = 0;
    ports.rings().drainEditorMidi ([&] (const juce::MidiMessage& message) {
        auto m = message;
        // The cap limits only what is shown: messages past it are still played.
        if (monitor && monitored < OutputMonitors::monitorCapacity)
        {
            feeds.monitors().addToMidiMonitor (m);
            ++monitored;
        }
        // Channel 16 marks messages whose output channel is chosen here; those on other channels
        // pass through unchanged and are not tracked as held.
        if (m.getChannel() != 16)
        {
            engineMidi.addEvent (m, 0);
            return;
        }
        // On channel 16 these two controllers just empty the held set and are not passed on.
        if (m.isController() && (m.getControllerNumber() == 120 || m.getControllerNumber() == 123))
        {
            heldRingNotes.reset();
            return;
        }
        if (mpe)
        {
            // While channels are remapped, the audition follows to wherever the engine has put
            // channel 14; a result outside 1..16 falls back to 14 itself.
            const int remapped = remapWasWanted ? engine.remappedChannel (14) : 0;
            const int channel = remapped >= 1 && remapped <= 16 ? remapped : 14;
            // With the transport stopped no lane or voice sets the expression, so the last
            // pressure, slide (controller 74) and pan (controller 10) go out ahead of the note-on
            // and the note starts with them.
            if (m.isNoteOn() && ! playing)
            {
                engineMidi.addEvent (juce::MidiMessage::channelPressureChange (channel, feeds.monitors().lastPressure.load()), 0);
                engineMidi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, feeds.monitors().lastSlide.load()), 0);
                engineMidi.addEvent (juce::MidiMessage::controllerEvent (channel, 10, feeds.monitors().lastPan.load()), 0);
            }
            m.setChannel (channel);
        }
        else
        {
            // On the single channel a wheel message would bend every note that sounds there, so it
            // is dropped.
            if (m.isPitchWheel())
                return;
            // On the one channel, an audition of a key the playback sounds would start that note
            // again and its release would cut it (a note pressed or dragged while the host plays):
            // the key is already heard.
            if (m.isNoteOnOrOff() && engine.playbackEngine().holdsKeyOnChannelOne (m.getNoteNumber()))
                return;
            m.setChannel (1);
        }
        noteHeldOnRing (m);
        engineMidi.addEvent (m, 0);
    });

    bool oldest = true;
    ports.rings().drainTimedMidi ([&] (const juce::MidiMessage& message, int64_t stamp) {
        if (oldest)
        {
            // The input latency follows the age of the oldest waiting message, smoothed.
            const double ageMs = platform::Clock::ticksToSeconds (platform::Clock::ticks() - stamp) * 1000.0;
            const float latency = feeds.diagnostics().inputLatencyMs.load();
            // Each block moves the figure a fifth of the way to the new age: from 10 ms, an age of
            // 20 ms gives 12 ms.
            feeds.diagnostics().inputLatencyMs.store (latency + 0.2f * ((float) ageMs - latency));
            oldest = false;
        }
        auto m = message;
        if (m.getChannel() != 16)
        {
            engineMidi.addEvent (m, 0);
            return;
        }
        if (mpe)
            m.setChannel (15);
        else
        {
            // Wheel and channel pressure act on the whole channel, so in single-channel mode
            // neither is let through from this ring.
            if (m.isPitchWheel() || m.isChannelPressure())
                return;
            m.setChannel (1);
        }
        noteHeldOnRing (m);
        engineMidi.addEvent (m, 0);
    });
}

void BlockRenderer::copyEngineOutput() noexcept
{
    // The effect slots that take MIDI get the block's output from sample 0 on.
    fxMidi.clear();
    appendEventsFrom (fxMidi, engineMidi, 0);
}

void BlockRenderer::addMidiThrough() noexcept
{
    for (const auto metadata : hostMidi)
    {
        engineMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        // Longer entries such as system exclusive go through as raw bytes but are not decoded,
        // since they carry no note or bend to track.
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        // JUCE returns channel 0 for messages without one; the clamp keeps the array index and the
        // packed key within range.
        const int channel = juce::jlimit (1, 16, m.getChannel());
        if (m.isNoteOn())
            soundingKeys.set ((size_t) ((channel << 8) | m.getNoteNumber()));
        else if (m.isNoteOff())
        {
            const auto key = (size_t) ((channel << 8) | m.getNoteNumber());
            // A release normally clears its own channel's entry. If the key is not recorded there,
            // it is cleared on all channels, so a release arriving on a different channel does not
            // leave the key marked as sounding.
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

// Does the block's work in a fixed order. Input is collected and recorded first, even for blocks
// that then end early; next come the checks for an empty, bypassed, exporting or locked-out block,
// then panic and stop, and last normal playback. An early return that follows the clearing of
// `midi` sends nothing to the host.
void BlockRenderer::runBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, bool hostBypassed)
{
    ++feeds.diagnostics().blockCallCount;
    feeds.monitors().resetMidiMonitor();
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
    // Read before chooseSequence looks at the preview. If one restarts in between, this block
    // still passes the older generation and the next block passes the new one.
    const int previewGeneration = preview.generation.load();
    const auto played = choosePlayedNotes (chooseSequence());

    // Incoming MIDI is worked on in a buffer of our own, reserved in advance.
    hostMidi.clear();
    // The copy frees `midi` to become the output buffer.
    hostMidi.addEvents (midi, 0, -1, 0);
    const auto now = juce::Time::getMillisecondCounter();
    for (const auto metadata : hostMidi)
        if (isShortMidiEntry (metadata) && isNoteOnOrOff (metadata.getMessage()))
        {
            feeds.diagnostics().lastHostNoteMs.store (now);
            break;
        }

    // Hardware input ports: their queued messages join the host's at the block start.
    ports.externalInput().stampBlockTime (now);
    // The time of the last host note was taken before this, so it is updated even when the host's
    // MIDI is then ignored. The hardware messages are drained afterwards and survive the clearing.
    if (ports.externalInput().isAnyInputOpen() && settings.midiInIgnoreHost.load())
        hostMidi.clear();
    ports.externalInput().drainInto (hostMidi);
    followTuneKey (hostMidi, settings);

    auto* hostPlayHead = host.getPlayHead();
    if (settings.playbackMode.load() != 1)
        instruments.midiGenerator().processBlock (hostMidi, playHeadForHostedPlugins(), n);

    // This has to come before anything clears or draws into `audio`, which still holds the host's
    // input here.
    if (feeds.inputRecorder().isArmed())
    {
        std::array<juce::AudioBuffer<float>, 4> views;
        std::array<const juce::AudioBuffer<float>*, 4> inputs {};
        int numInputs = 0;
        // At most four buses are taken, and disabled ones are skipped without leaving a gap: with
        // buses 0 and 2 enabled, the recorder sees inputs 0 and 1.
        for (int b = 0; b < juce::jmin (host.getBusCount (true), (int) views.size()); ++b)
            if (auto* inputBus = host.getBus (true, b); inputBus != nullptr && inputBus->isEnabled())
            {
                views[(size_t) numInputs] = host.getBusBuffer (audio, true, b);
                inputs[(size_t) numInputs] = &views[(size_t) numInputs];
                ++numInputs;
            }
        feeds.recorderFeed().process (inputs.data(), numInputs, n, currentSampleRate);
    }

    if (n <= 0)
    {
        midi.clear();
        return;
    }

    // Bypassed blocks count as audio activity too, so the stamp comes before the bypass check.
    feeds.diagnostics().lastAudioBlockMs.store (now);
    if (hostBypassed || host.isSuspended())
    {
        bypassBlock (audio, midi);
        return;
    }
    feeds.diagnostics().bypassed.store (false);
    bypassLatched = false;

    if (settings.exportRendering.load())
    {
        midi.clear();
        return;
    }

    // The audio thread must not wait, so a block that cannot get the lock at once is given up with
    // empty MIDI. The export flag is read again because an export may have begun between the first
    // check and the lock, which is then held until runBlock returns.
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
        // The old mode's instrument must be rendered before lastInstrumentMode changes, or the
        // releases would go to the new one. Mode 0 has nothing to release.
        if (lastInstrumentMode != 0)
        {
            instrumentResetMidi.clear();
            addAllNotesOff (instrumentResetMidi);
            instruments.renderInstrument (lastInstrumentMode, audio, instrumentResetMidi);
            audio.clear();
        }
        lastInstrumentMode = mode;
    }

    engineMidi.clear();

    // The exchange makes one request act once. Panic returns before the stop check, so a stop
    // asked for at the same time is handled by the next block.
    if (panicRequested.exchange (false))
    {
        engine.stop (engineMidi);
        sendHeldRingNoteOffs (engineMidi);
        sendSoundingKeyOffs (engineMidi);
        addAllNotesOff (engineMidi);
        feeds.voiceEngine().requestReset();
        renderThroughInstrument (audio, engineMidi);
        finishWithMidi (midi, n);
        forgetCCLaneOutput();
        return;
    }

    // The request is used up even when stopBlock returns false, in which case the block carries on
    // with the releases already in engineMidi.
    if (local.stopRequested.exchange (false) && stopBlock (audio, midi))
        return;

    ports.recorder().traceRawInput (hostMidi);

    if (! settings.outputEnabled.load())
    {
        ports.rings().discardEditorMidi();
        heldRingNotes.reset();
        soundingKeys.reset();
        audio.clear();
        // A click that was started while output was on still gets its note-off.
        if (feeds.metronome().hasPendingNoteOff())
        {
            feeds.metronome().flushPendingNoteOff (engineMidi, 0);
            renderThroughInstrument (audio, engineMidi);
        }
        finishWithMidi (midi, n);
        return;
    }

    // The block plays.
    applyControlParameters();
    // Live input joins at sample 0, after the raw trace and before learning, cues, recording and
    // MIDI through, so all of those treat it like host MIDI.
    ports.rings().drainLiveInput ([this] (const juce::MidiMessage& m) { hostMidi.addEvent (m, 0); });
    ports.learn().learnKeys (hostMidi);
    InputLearn::learnCue (sketch.triggers(), hostMidi,
                                     ports.rings().findWaitingEditorMidi ([] (const juce::MidiMessage& m) { return m.isNoteOn(); }));

    // Trigger playback: played keys start cues (the host's play head is read first for the cues' sync).
    const auto host = hostReader.read (hostPlayHead, settings.tempoBpm.load());
    const bool triggerMode = timelineSettings.triggerPlayback;
    const auto cueSettings = triggerSettings();
    TriggerPlayback::BlockInputs cueInputs;
    cueInputs.host = host;
    cueInputs.numSamples = n;
    cueInputs.sampleRate = currentSampleRate;
    cueInputs.previewRunning = preview.active.load();
    cueInputs.played = played.notes;
    // The queued state's notes come from the same snapshot as the normal ones. Inverting the
    // version, 5 to ~5, makes the cues see two different lists instead of one.
    cueInputs.playedVersion = played.fromPendingState ? ~blockReader.version() : blockReader.version();
    if (triggerMode)
        cuePlayback.handleCueHits (hostMidi, engineMidi, engine.playbackEngine(), cueSettings, cueInputs);
    else
        cuePlayback.leaveTriggerPlayback (engineMidi, engine.playbackEngine());

    hostPlayingForPreview.store (host.playing);
    instruments.playHead().tempo = host.tempo;
    currentBlock = blockTimeline.advance (host, timelineSettings, n, currentSampleRate, previewGeneration);
    const auto& block = currentBlock;
    if (triggerMode)
        cuePlayback.advanceLocal (block.start, block.length, cueSettings, cueInputs);
    // Null, outside trigger playback or when the cues return no list, makes the engine render the
    // block's ordinary notes.
    const auto* cueNotes = triggerMode ? cuePlayback.notesForEngine (block.start, block.start + block.length, cueSettings,
                                                                     cueInputs, engine.playbackEngine())
                                       : nullptr;

    EngineBridge::Settings engineSettings;
    engineSettings.mpeBendRange = settings.mpePitchBendRange.load();
    engineSettings.managerBendRange = settings.mpeManagerBendRange.load();
    engineSettings.wheelEnabled = settings.mpeWheelEnabled.load();
    engineSettings.outputMode = settings.midiOutputMode.load();
    engineSettings.monoBendRange = settings.monoBendRange.load();
    engineSettings.lanesEnabled = timelineSettings.triggerPlayback && settings.triggerPolyMode.load() == 1;
    // Settings go in before the render, so this block's events already use the current mode and
    // bend ranges.
    engine.applySettings (engineSettings);
    if (triggerMode)
        cuePlayback.applyRoutes (engine.playbackEngine(), cueSettings, engineMidi);
    const bool monoMode = engineSettings.outputMode == 1;
    instruments.builtInSynth().setBendRanges (engineSettings.mpeBendRange, engineSettings.monoBendRange, monoMode);
    instruments.sampler().setBendRanges (engineSettings.mpeBendRange, engineSettings.monoBendRange, monoMode);
    instruments.soundFont().setAutoBendRange (engineSettings.mpeBendRange);
    instruments.soundFont().setMonoBendRange (engineSettings.monoBendRange, monoMode);
    {
        const ScopedPeakTimer timer (feeds.diagnostics().enginePeakMs, settings.probeEnabled.load());
        if (cueNotes != nullptr)
            engine.render (engineMidi, *cueNotes, block.start, block.start + block.length, n, block.playing);
        else
            engine.render (engineMidi, *played.notes, block.start, block.start + block.length, n, block.playing);
    }
    // Runs on the engine's events alone. Window and host messages are added later and are not
    // remapped with them, and drainEditorRings relies on remapWasWanted being up to date.
    applyOutputModeChange();
    blockTimeline.finishBlock (block, timelineSettings, lastStateIndex);
    // Taken before the window's messages are added, so auditions do not feed back into the
    // expression they start from.
    feeds.monitors().captureLastExpression (engineMidi);
    if (block.playing)
    {
        // Poly trigger playback sends the lanes at the looped position of the latest slot.
        double laneBeat = block.start;
        if (engineSettings.lanesEnabled)
            cuePlayback.polyLaneBeat (block.start, laneBeat);
        emitCCLanes (laneBeat, block.length, n, engineMidi);
    }
    // The window's messages go out ahead of what the recorder re-sends for keys held into a take.
    drainEditorRings (block.playing);

    // While playing, the recorder gets the beat at the block's end: a start of 8.0 and a length of
    // 0.02 give 8.02.
    if (feeds.inputRecorder().isArmed())
        feeds.inputRecorder().noteBeat (block.playing ? block.start + block.length : local.position.load());
    // The voice engine's beat grid for plain-note switches follows the host.
    auto& voiceSettings = feeds.voiceEngine().settings;
    voiceSettings.tempo.store (host.tempo, std::memory_order_relaxed);
    voiceSettings.hostBeatPosition.store (host.ppq, std::memory_order_relaxed);
    voiceSettings.hostPositionValid.store (host.hasPosition, std::memory_order_relaxed);
    instruments.playHead().position = block.start;
    instruments.playHead().playing = blockTimeline.playHeadRunning (block, n, currentSampleRate) || timelineSettings.triggerPlayback;

    recordIncomingMidi (block, host.tempo, n);
    ports.learn().publishControllers (hostMidi);

    Metronome::Block clickBlock;
    clickBlock.startBeat = block.start;
    clickBlock.lengthBeats = block.length;
    clickBlock.numSamples = n;
    clickBlock.playing = block.playing;
    clickBlock.rollPreviewRunning = preview.active.load() && preview.owner.load() == 1;
    clickBlock.tempo = host.tempo;
    clickBlock.sampleRate = currentSampleRate;
    clickBlock.numerator = numerator;
    clickBlock.denominator = denominator;
    // The click is written after recordIncomingMidi has been given engineMidi, so this block's
    // click is not yet in what the recorder receives.
    feeds.metronome().processMidiClick (engineMidi, clickBlock);

    if (resetInstrumentPending)
    {
        instrumentResetMidi.clear();
        addAllNotesOff (instrumentResetMidi);
        renderThroughInstrument (audio, instrumentResetMidi);
        resetInstrumentPending = false;
    }

    // MIDI through and the outputs.
    if (instruments.synthHost().slotActive.load())
        instruments.synthHost().setPlayHead (&instruments.playHead());
    addMidiThrough();
    // The copy has to fall between MIDI through, which completes the output, and finishWithMidi,
    // which empties it.
    const bool fxTakesMidi = instruments.fxChain().hasMidiReceivers();
    if (fxTakesMidi)
        copyEngineOutput();
    audio.clear();
    finishWithMidi (midi, n);
    feeds.monitors().publishSounding (soundingKeys, incomingBend, pitchBendRange());

    // Audio for the meters and scopes only.
    feeds.oneShots().process (audio, n);
    {
        const ScopedPeakTimer timer (feeds.diagnostics().fxPeakMs, settings.probeEnabled.load());
        instruments.fxChain().processBlock (audio, playHeadForHostedPlugins(), fxTakesMidi ? &fxMidi : nullptr);
    }
    // The audio file fed to the voice chain in place of the input, unless its monitor is muted.
    feeds.inputRecorder().mixFileMonitorInto (audio, n);
    feeds.monitors().measureMeters (audio, n);
    if (block.playing)
    {
        glimmerkey::spectral::ScanPlaybackLease lease (feeds.spectral());
        // The last argument is beats per sample: 120 bpm at 48 kHz gives 2 / 48000, about
        // 0.0000417.
        lease.mixInto (audio, block.start, (host.tempo / 60.0) / currentSampleRate);
    }
    feeds.metronome().mixAudioClicks (audio, n);
    feeds.liveRecord().update (blockIndex, ports.recorder().isRecording(), block.start, ports.recorder());
    // The mute comes after the meters are measured, so they go on showing the level, but before
    // the oscilloscope is fed.
    if (settings.audioMuted.load())
        audio.clear();
    feedOscilloscope (audio, midi, block, host.tempo);
    feeds.testTone().process (audio, n, currentSampleRate);
    // Last, so the feedback check's output ring holds everything this block would sound.
    feeds.monitors().feedScope (audio, n);
}

juce::AudioPlayHead* BlockRenderer::playHeadForHostedPlugins() noexcept
{
    auto* hostPlayHead = host.getPlayHead();
    if (hostPlayHead == nullptr)
        return &instruments.playHead();
    // The hosted parts get a wrapper that follows the host's play head, not the host's object
    // itself.
    hostForPlugins.follow (hostPlayHead);
    return &hostForPlugins;
}

TriggerPlayback::Settings BlockRenderer::triggerSettings() const noexcept
{
    TriggerPlayback::Settings s;
    s.poly = settings.triggerPolyMode.load() == 1;
    s.triggerNote = settings.triggerNote.load();
    s.loopWhileHeld = settings.triggerLoopWhileHeld.load();
    s.tieAtLoop = settings.triggerTieAtLoop.load();
    s.playlistPlayback = settings.playlistPlayback.load();
    // Uses the signature already copied into timelineSettings, so runBlock has to fill that in
    // before calling this.
    s.beatsPerBar = BlockTimeline::beatsPerBar (timelineSettings.numerator, timelineSettings.denominator);
    return s;
}

void BlockRenderer::recordIncomingMidi (const BlockTimeline::Block& block, double tempo, int numSamples) noexcept
{
    MidiRecorder::BlockContext context;
    context.startBeat = block.start;
    context.lengthBeats = block.length;
    context.numSamples = numSamples;
    context.tempo = tempo;
    context.transportPlaying = block.playing;
    context.previewRunning = preview.active.load();
    // This is the range the timeline used for the block, not a fresh reading, so recording and
    // playback agree on the cycle.
    const auto range = timelineSettings.range;
    context.cycleOn = range.cycleOn;
    context.cycleStart = range.cycleStart;
    context.cycleEnd = range.cycleEnd;
    context.rangeEnd = range.end;
    context.pitchBendRange = pitchBendRange();
    context.mpeWheelEnabled = settings.mpeWheelEnabled.load();
    context.managerBendRange = settings.mpeManagerBendRange.load();
    ports.recorder().setRecordOffsetMs (settings.recordOffsetMs.load());

    const auto result = ports.recorder().recordBlock (hostMidi, engineMidi, context);
    // Keys the recorder sent again count as sounding, so that a later stop or panic releases them.
    for (int i = 0; i < result.numResent; ++i)
        soundingKeys.set ((size_t) result.resentKeys[(size_t) i]);
}

void BlockRenderer::emitCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept
{
    // There is no sequence to take lanes from until choosePlayedNotes has run once.
    if (playedSequence != nullptr)
        processor::emitCCLanes<model::CCLaneEvent> (laneRendererOf (*playedSequence), startBeat, blockBeats, numSamples,
                                                    out, &instruments.laneMacros());
}

void BlockRenderer::emitRenderCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept
{
    // Picks between playlist and main only, so a running preview or merge does not affect these
    // lanes.
    auto& sequence = sketch.playbackFeed().shouldPlayFromPlaylistModel() ? sketch.playlistSequence() : sketch.mainSequence();
    processor::emitCCLanes<model::CCLaneEvent> (laneRendererOf (sequence), startBeat, blockBeats, numSamples, out, &instruments.laneMacros());
}

CCLaneRenderer& BlockRenderer::laneRendererOf (const NoteSequence& sequence) noexcept
{
    if (&sequence == &sketch.previewSequence())
        return previewLanes;
    if (&sequence == &sketch.mergeSequence())
        return mergeLanes;
    if (&sequence == &sketch.playlistSequence())
        return playlistLanes;
    return mainLanes;
}

void BlockRenderer::forgetCCLaneOutput() noexcept
{
    // Every lane is sent again when playback resumes, whichever sequence it resumes from.
    for (auto* lanes : { &mainLanes, &playlistLanes, &mergeLanes, &previewLanes })
        lanes->resetCCLaneOutput();
}

void BlockRenderer::feedOscilloscope (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& output,
                                                 const BlockTimeline::Block& block, double tempo) noexcept
{
    if (! settings.oscilloscopeOpen.load())
        return;
    const int n = audio.getNumSamples();
    feeds.oscilloscope().feed (audio, n, block.start, block.playing, tempo, currentSampleRate);

    // The built-in synth's own pitch offset matters only while it is the instrument playing: mode
    // 1 with no hosted synth loaded. In other cases the followed pitch is offset by 0.
    const bool synthSounds = ! instruments.synthHost().isLoaded() && lastInstrumentMode == 1;
    LockNotePitch::BendRanges ranges;
    ranges.mpe = settings.mpePitchBendRange.load();
    ranges.mono = settings.monoBendRange.load();
    ranges.monoMode = settings.midiOutputMode.load() == 1;
    feeds.lockNotePitch().follow (output, synthSounds ? LockNotePitch::builtInSynthOffset (instruments.builtInSynth()) : 0.0, ranges);
}
} // namespace glimmerkey::processor
