#pragma once

#include "model/NoteSequence.h"
#include "processor/BlockTimeline.h"
#include "processor/EngineBridge.h"
#include "processor/HostMidiOutput.h"
#include "processor/HostedPluginPlayHead.h"
#include "processor/LocalPlayback.h"
#include "processor/NotePreview.h"
#include "processor/OutputMonitors.h"
#include "processor/engine/BlockProbe.h"
#include "processor/PendingMerge.h"
#include "processor/engine/CCLaneRenderer.h"
#include "processor/triggers/TriggerPlayback.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <bitset>

namespace glimmerkey::processor
{
class FeedsAndMonitors;
class InstrumentRack;
class MidiPorts;
class SketchDocument;
class TransportState;
struct ProcessorSettings;

/** The audio thread's path through the processor, one call per block, never waiting and never
    allocating: it chooses the notes to play, follows the host's or its own play head, plays
    previews, the pending merge and trigger cues, runs the engine, takes and records incoming MIDI,
    and hands the block's MIDI to the host and the output ports. The audio it hands back is always
    silent; what audio it computes only feeds the meters and scopes. The preview and play-head
    controls are called from the message thread. */
class BlockRenderer
{
public:
    using NoteSequence = model::NoteSequence;
    using NoteList = NoteSequence::NoteList;

    /** The rest of the processor that the block uses; all of it outlives the renderer. */
    struct Parts
    {
        juce::AudioProcessor& host;      ///< buses, suspension and the host's play head
        ProcessorSettings& settings;
        TransportState& transport;
        SketchDocument& sketch;
        MidiPorts& ports;
        InstrumentRack& instruments;
        FeedsAndMonitors& feeds;
        juce::CriticalSection& processorLock; ///< only ever try-locked here
    };

    explicit BlockRenderer (const Parts& parts);

    //==============================================================================
    /** Audio thread: one block. */
    void process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    /** Audio thread: a block the host bypassed (silent in audio and MIDI). The hardware inputs'
        queue, the MIDI generator and the recorder still take their share of it, so nothing played
        during the bypass is held back to sound when it ends. */
    void processBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);

    /** Message thread, under the processor lock: the engine for a new rate and block size. */
    void prepareEngine (double sampleRate, int blockSize);
    /** Message thread, under the processor lock: the trigger slots and MIDI buffers reserved. */
    void reserveBuffers();
    void releaseEngine() noexcept { engine.resetVoices(); }

    double sampleRate() const noexcept { return currentSampleRate; }
    int blockSize() const noexcept { return currentBlockSize; }
    int getBlockIndex() const noexcept { return blockIndex; }

    //==============================================================================
    // Local playback and previews (message thread)
    LocalPlayback& localPlayback() noexcept { return local; }
    const LocalPlayback& localPlayback() const noexcept { return local; }
    PreviewState& previewState() noexcept { return preview; }
    const PreviewState& previewState() const noexcept { return preview; }
    bool startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner);
    int stopPreview (int owner) { return notePreview.stopPreview (owner); }
    void endPreview() { notePreview.endPreview(); }
    void toggleLocalPlayback (double beat) { notePreview.toggleLocalPlayback (beat); }

    void setPendingNotes (const NoteList& notes) { pendingMerge.setPendingNotes (notes); }
    void refreshPendingMerge() { pendingMerge.refreshPendingMerge(); }
    void clearPendingNotes() { pendingMerge.clearPendingNotes(); }
    bool isPendingMergeActive() const noexcept { return pendingMerge.isActive(); }

    void requestPanic() noexcept { panicRequested.store (true); }
    void requestStop() noexcept { local.stopRequested.store (true); }

    /** Stores the solo count for the roll and the engine; optionally asks the engine to resynchronise. */
    void setSoloCount (int count, bool markChanged);
    int getSoloCount() const noexcept { return soloCount.load(); }
    /** Any thread: the roll drags notes in time, so sounding notes keep their voices. */
    void setHoldDuringDrag (bool hold) noexcept { engine.setHoldDuringDrag (hold); }

    /** The bend range in use by the output mode (48 when no range is set). */
    int pitchBendRange() const noexcept;

    HostTransportReader& hostTransport() noexcept { return hostReader; }
    const HostTransportReader& hostTransport() const noexcept { return hostReader; }
    const BlockTimeline& timeline() const noexcept { return blockTimeline; }
    TriggerPlayback& triggerPlayback() noexcept { return cuePlayback; }
    const TriggerPlayback& triggerPlayback() const noexcept { return cuePlayback; }
    const PlaybackEngine& playbackEngine() const noexcept { return engine.playbackEngine(); }
    /** Block times and clicks of the output, measured while "probeEnabled" is set. */
    const BlockProbe& blockProbe() const noexcept { return probe; }
    BlockProbe& blockProbe() noexcept { return probe; }

    /** Audio thread, while playing: the played sequence's CC lanes for the block, sampled at most
        8 times, as controllers, bends, pressure or macro values. */
    void emitCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept;
    /** The offline render's thread, while exportRendering keeps the audio thread out: the CC lanes
        of the sequence that plays (the playlist model or the main sequence) for one span. */
    void emitRenderCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept;
    /** Every lane of every sequence sends its value again at its next render. */
    void forgetCCLaneOutput() noexcept;

private:
    struct PlayedNotes
    {
        const model::PublishedNoteList* notes = nullptr;
        const NoteSequence::PublishedNotes* snapshot = nullptr;
        bool fromPendingState = false;
    };

    void processBlockOf (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, bool hostBypassed);
    void runBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, bool hostBypassed);
    void endProbe (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi) noexcept;
    void bypassBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    NoteSequence& chooseSequence() noexcept;
    PlayedNotes choosePlayedNotes (NoteSequence& sequence) noexcept;
    void applyControlParameters() noexcept;
    void renderThroughInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept;
    void sendHeldRingNoteOffs (juce::MidiBuffer& out) noexcept;
    void sendSoundingKeyOffs (juce::MidiBuffer& out) noexcept;
    void finishWithMidi (juce::MidiBuffer& hostMidi, int numSamples) noexcept;
    void applyOutputModeChange() noexcept;
    void drainEditorRings (bool playing) noexcept;
    void addMidiThrough() noexcept;
    void copyEngineOutput() noexcept;
    bool stopBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept;
    /** The lane renderer of one of the four sequences the block plays from. */
    CCLaneRenderer& laneRendererOf (const NoteSequence& sequence) noexcept;
    void feedOscilloscope (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& output,
                           const BlockTimeline::Block& block, double tempo) noexcept;
    TriggerPlayback::Settings triggerSettings() const noexcept;
    void recordIncomingMidi (const BlockTimeline::Block& block, double tempo, int numSamples) noexcept;
    /** The play head the hosted generator and effects get this block: the host's, passed on with
        a time in samples, or the program's own when the host has none. */
    juce::AudioPlayHead* playHeadForHostedPlugins() noexcept;

    juce::AudioProcessor& host;
    ProcessorSettings& settings;
    TransportState& transport;
    SketchDocument& sketch;
    MidiPorts& ports;
    InstrumentRack& instruments;
    FeedsAndMonitors& feeds;
    juce::CriticalSection& processorLock;

    EngineBridge engine;
    LocalPlayback local;
    PreviewState preview;
    HostTransportReader hostReader;
    HostedPluginPlayHead hostForPlugins;
    std::atomic<bool> hostPlayingForPreview { false };
    NotePreview notePreview;
    PendingMerge pendingMerge;
    BlockTimeline blockTimeline { local, preview };
    TriggerPlayback cuePlayback;
    // Each sequence remembers what its lanes last sent.
    CCLaneRenderer mainLanes, playlistLanes, mergeLanes, previewLanes;

    // Block state
    int blockIndex = 0;
    bool resetInstrumentPending = true;
    bool bypassLatched = false;
    int lastInstrumentMode = 1;
    std::atomic<bool> panicRequested { false };
    std::atomic<int> soloCount { 0 };
    juce::MidiBuffer hostMidi, engineMidi, fxMidi, instrumentResetMidi, scratchMidi;
    HostMidiOutput hostOutput;
    BlockProbe probe;
    std::bitset<128> heldRingNotes;
    SoundingKeys soundingKeys;
    std::array<float, 17> incomingBend {};
    model::NoteSnapshotReader blockReader;
    NoteSequence* playedSequence = nullptr;
    const model::PublishedNoteList* playedNotesSource = nullptr;
    uint64_t playedVersion = 0;
    bool stateSwitchArmed = false;
    const NoteList* lastPendingState = nullptr;
    float lastPlayTrigger = 0.0f;
    int lastStateIndex = 0;
    bool remapWasWanted = false;
    int remapLo = -1, remapHi = -1;
    BlockTimeline::Block currentBlock;
    BlockTimeline::Settings timelineSettings;

    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
};
} // namespace glimmerkey::processor
