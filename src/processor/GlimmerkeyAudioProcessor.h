#pragma once

#include "hosting/FxChain.h"
#include "hosting/MidiGeneratorSlot.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "instruments/SoundFontPlayer.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "model/ProcessorRings.h"
#include "processor/BlockTimeline.h"
#include "processor/clap/ClapCapabilities.h"
#include "processor/engine/CCLaneOutput.h"
#include "processor/EngineBridge.h"
#include "processor/GlimmerkeyPlayHead.h"
#include "processor/instances/InstanceLinks.h"
#include "processor/LiveRecordDisplay.h"
#include "processor/LocalPlayback.h"
#include "processor/Metronome.h"
#include "processor/midi/ExternalMidiInput.h"
#include "processor/midi/MidiBridgeOut.h"
#include "processor/recording/InputLearn.h"
#include "processor/recording/MidiRecorder.h"
#include "processor/NotePreview.h"
#include "processor/OneShotPlayer.h"
#include "processor/OscilloscopeFeed.h"
#include "processor/OutputMonitors.h"
#include "processor/PendingMerge.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorSettings.h"
#include "processor/RecorderFeed.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/TransportState.h"
#include "processor/WindowFacingProcessor.h"
#include "processor/triggers/TriggerPlayback.h"
#include "processor/triggers/TriggerPublisher.h"
#include "spectral/SpectralScanState.h"
#include "voice/InputRecorder.h"
#include "voice/VoiceBus.h"
#include "voice/VoiceRouteSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace glimmerkey::processor::state
{
class StateReader;
class StateWriter;
}

/** The plug-in's processor: the object the host creates and drives. It owns the sketch's note
    sequences and turns the played notes into MIDI once per block, in step with the host transport
    or its own local play head. The audio it hands back is always silent: whatever audio a block
    computes only feeds the meters and scopes. */
class GlimmerkeyAudioProcessor : public juce::AudioProcessor,
                                 public ClapCapabilities,
                                 public juce::MidiInputCallback,
                                 public glimmerkey::processor::WindowFacingProcessor
{
public:
    /** Sends the plug-in's MIDI to one hardware output port from its own thread. */
    using MidiBridgeOut = glimmerkey::processor::MidiBridgeOut;
    using NoteSequence = glimmerkey::model::NoteSequence;
    using NoteList = NoteSequence::NoteList;
    using GlimmerkeyPlayHead = glimmerkey::processor::GlimmerkeyPlayHead;

    /** Builds the window for a processor. The plug-in entry installs the real editor; without
        one (headless tests) the processor offers JUCE's generic editor. */
    using EditorFactory = std::function<juce::AudioProcessorEditor* (GlimmerkeyAudioProcessor&)>;
    static void setEditorFactory (EditorFactory factory);

    /** The version as the saved state carries it. */
    static constexpr const char* stateVersion = "0.9.10.1";
    /** The schema name of the saved state's root element. */
    static constexpr const char* stateSchema = "glimmerkey-sketch/1";

    GlimmerkeyAudioProcessor();
    ~GlimmerkeyAudioProcessor() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return true; }
    bool isMidiEffect() const override { return true; }
    double getTailLengthSeconds() const override { return 10.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // What only the window-facing interface adds (the rest of it is below, by concern)
    juce::AudioProcessor& audioProcessor() noexcept override { return *this; }
    bool isStandalone() const override { return runsAsStandalone(); }
    bool hostIsBitwig() const override { return isHostBitwig(); }
    juce::CriticalSection& renderLock() noexcept override { return processorLock; }
    glimmerkey::processor::state::ViewStateMirror& viewState() noexcept override { return savedState.viewState; }
    void saveState (juce::MemoryBlock& destination) override { getStateInformation (destination); }
    void restoreState (const void* data, int sizeInBytes) override { setStateInformation (data, sizeInBytes); }
    void setStateSwitchBlocker (std::function<bool()> blocker) override { stateSwitchBlocker = std::move (blocker); }
    glimmerkey::processor::ProcessorSettings& processorSettings() noexcept override { return settings; }
    glimmerkey::processor::TransportState& transportState() noexcept override { return transport; }
    Diagnostics diagnostics() const noexcept override;

    //==============================================================================
    // The sketch
    NoteSequence& getMainSequence() noexcept override { return mainSequence; }
    NoteSequence& getPreviewSequence() noexcept override { return previewSequence; }
    NoteSequence& getMergeSequence() noexcept override { return mergeSequence; }
    NoteSequence& getPlaylistSequence() noexcept override { return playlistSequence; }
    NoteSequence& getScratchSequence() noexcept override { return scratchSequence; }

    /** The playlist: patterns, tracks of clips and markers (message thread). */
    glimmerkey::model::Arrangement& arrangement() noexcept override { return playlist; }
    /** Makes sure exactly one pattern plays the main sequence (the state was read, the editor
        opened or switched to the playlist). */
    void ensureArrangement() override;

    glimmerkey::processor::ProcessorSettings settings;
    glimmerkey::processor::TransportState transport;

    //==============================================================================
    // Parameters
    glimmerkey::processor::ProcessorParameters& parameters() noexcept override { return *processorParameters; }

    //==============================================================================
    // Transport, play head and sketch states
    GlimmerkeyPlayHead& playHead() noexcept override { return ownPlayHead; }
    std::pair<int, int> timeSignature() const noexcept override { return transport.timeSignature(); }
    /** The bend range in use by the output mode (48 when no range is set). */
    int pitchBendRange() const noexcept override;
    /** Stores the solo count for the roll and the engine; optionally asks the engine to resynchronise. */
    void setSoloCount (int count, bool markChanged) override;
    int getSoloCount() const noexcept override { return soloCount.load(); }
    const glimmerkey::processor::BlockTimeline& timeline() const noexcept override { return blockTimeline; }
    const glimmerkey::processor::HostTransportReader& hostTransport() const noexcept override { return hostReader; }

    /** Installed by the editor: a sketch-state switch is refused while it returns true. */
    std::function<bool()> stateSwitchBlocker;
    /** The sketch state (1..8) the "State" parameter asked for; 0 none. */
    std::atomic<int> requestedState { 0 };
    std::atomic<bool> applyQueuedPending { false };
    std::atomic<bool> applyQueuedWithoutEditor { false };
    /** Forgets the notes of the state being switched to (the state reader calls it). */
    void clearPendingStateNotes();
    /** Runs the sketch-state switch now (what the async updater runs on the message thread). */
    void handleStateSwitch();

    //==============================================================================
    // Local playback and previews
    glimmerkey::processor::LocalPlayback& localPlayback() noexcept override { return local; }
    glimmerkey::processor::PreviewState& previewState() noexcept override { return preview; }
    bool startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner) override;
    /** Owner -1 stops any preview. Returns 0 when none ran, the running owner when it differs
        (nothing stopped), else the previous stop request when the local play head ran. */
    int stopPreview (int owner) override;
    void endPreview() override;
    void toggleLocalPlayback (double beat) override;

    // Pending notes of an open generator dialog, merged with the sketch for audition
    void setPendingNotes (const NoteList& notes) override;
    void refreshPendingMerge() override;
    void clearPendingNotes() override;
    bool isPendingMergeActive() const noexcept override { return pendingMerge.isActive(); }

    //==============================================================================
    // Block path requests and rings
    void requestPanic() noexcept override { panicRequested.store (true); }
    void requestStop() noexcept override { local.stopRequested.store (true); }
    /** Message thread: MIDI from the window, added to the output after the engine. */
    bool postEditorMidi (const juce::MidiMessage& message) override { return rings.postEditorMidi (message); }
    /** Message thread: like postEditorMidi, stamped so the block can measure the input latency. */
    bool postTimedMidi (const juce::MidiMessage& message) override { return rings.postTimedMidi (message); }
    /** The roll's live input: note-ons and note-offs that count as incoming MIDI. */
    bool postLiveInput (const juce::MidiMessage& message) override { return rings.postLiveInput (message); }

    //==============================================================================
    // Hardware MIDI ports
    /** A port's callback thread: stamps the port's activity and queues the message for the block. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    /** Opens or closes a MIDI input port; false when the port does not exist. */
    bool setMidiInputEnabled (const juce::String& identifier, bool enable) override;
    /** Chooses the hardware output port (empty: none); false when the port does not exist. */
    bool setMidiOutputDevice (const juce::String& identifier) override;
    glimmerkey::processor::ExternalMidiInput& externalMidiInput() noexcept override { return externalInput; }
    MidiBridgeOut& midiBridge() noexcept override { return midiBridgeOut; }

    /** The recorder of played notes with their expression, and the controllers the CC lanes record. */
    glimmerkey::processor::MidiRecorder& midiRecorder() noexcept override { return noteRecorder; }
    /** The voice panel's learned key and the last moved controller. */
    glimmerkey::processor::InputLearn& inputLearn() noexcept override { return learn; }
    /** The hand-offs between the editor and the audio thread: MIDI rings, recorded notes, captured controllers. */
    glimmerkey::model::ProcessorRings& processorRings() noexcept override { return rings; }

    /** The trigger cues and modulation routes: edited on the message thread, published to the block. */
    glimmerkey::processor::TriggerPublisher& triggers() noexcept override { return triggerState; }
    /** Played keys starting cues: slots, held keys and route learn, read by the roll and dialogs. */
    glimmerkey::processor::TriggerPlayback& triggerPlayback() noexcept override { return cuePlayback; }

    /** Following other instances' notes and keeping the own instrument set-up while a copied one plays. */
    glimmerkey::processor::InstanceLinks& instanceLinks() noexcept override { return links; }

    glimmerkey::processor::Metronome& metronome() noexcept override { return clicks; }
    glimmerkey::processor::OneShotPlayer& oneShots() noexcept override { return oneShotPlayer; }
    glimmerkey::processor::TestTone& testTone() noexcept override { return latencyTone; }
    const glimmerkey::processor::OutputMonitors& monitors() const noexcept override { return outputMonitors; }
    const glimmerkey::processor::RecorderFeed& recorderFeed() const noexcept override { return feed; }
    /** The oscilloscope window's rings and beat marker, fed while settings.oscilloscopeOpen is on. */
    const glimmerkey::processor::OscilloscopeFeed& oscilloscopeFeed() const noexcept override { return oscilloscope; }
    /** Frequencies of the last and of the lowest and highest sounding notes, for the oscilloscope. */
    const glimmerkey::processor::LockNotePitch& lockNotePitch() const noexcept override { return lockNote; }
    /** The notes being recorded, refreshed every eighth block while recording is armed. */
    const glimmerkey::processor::LiveRecordDisplay& liveRecordDisplay() const noexcept override { return liveRecord; }
    InputRecorder& inputRecorder() noexcept override { return recorder; }
    VoiceBus& voiceBus() noexcept override { return voiceBusReader; }
    SynthHost& synthHost() noexcept override { return hostedSynth; }
    FxChain& fxChain() noexcept override { return effects; }
    BuiltInSynth& builtInSynth() noexcept override { return synth; }

    //==============================================================================
    // Instruments
    int instrumentMode() const noexcept override { return settings.instrumentMode.load(); }
    void setInstrumentMode (int mode) noexcept override { settings.instrumentMode.store (mode); }
    bool usesBuiltInInstrument() const noexcept { return instrumentMode() != 0; }
    /** Renders a block through the built-in instrument the mode names (1 synth, 2 sampler, 3 SoundFont). */
    void renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    void renderSelectedInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);

    /** Audio thread, while playing: the played sequence's CC lanes for the block, sampled at most
        8 times, as controllers, bends, pressure or macro values. */
    void emitCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept;

    /** Selects voice bus A..H (clamped); re-opens it with processing suspended. */
    void setVoiceBusIndex (int index) override;
    void refreshLatency() override;
    void updateReportedLatency() override;
    static bool isHostBitwig();
    /** Follows the per-note expression setting: CLAP note expressions go out only when it is on
        and the host is Bitwig Studio. */
    void updateNoteExpressionOutput (bool settingOn) override { setClapNoteExpressionsPreference (settingOn); }
    /** The playback engine: its MPE bend range and sounding voice count are read by the editor. */
    const glimmerkey::processor::PlaybackEngine& playbackEngine() noexcept override { return engine.playbackEngine(); }

    //==============================================================================
    // Saved state (GlimmerkeyAudioProcessorState.cpp, processor/state/)
    glimmerkey::processor::state::ProcessorStateStore& stateStore() noexcept override { return savedState; }
    /** Sketch-file saves call these around getStateInformation, so that the file carries the
        revision the save creates. */
    void beginSketchRevision (const juce::String& kind) override;
    void endSketchRevision (bool succeeded) override;
    /** Opens a sketch file's state block as the open-sketch dialog chose (message thread). */
    void applySketchState (const void* data, int sizeInBytes, bool includeNotes, bool includeSynth, bool addToRoll,
                           bool keepLook) override;
    /** The editor unloaded the hosted instrument: the restored "HostedPlugin" element is no longer saved. */
    void dropKeptHostedElement() override;
    void publishTriggerState() override { triggerState.publishTriggerState(); }
    BuiltInSampler& builtInSampler() noexcept override { return sampler; }
    SoundFontPlayer& soundFontPlayer() noexcept override { return soundFont; }
    MidiGeneratorSlot& midiGeneratorSlot() noexcept override { return midiGenerator; }
    VoiceRouteSettings& voiceRouteSettings() noexcept override { return voiceRoutes; }
    static bool runsAsStandalone();

    //==============================================================================
    // Diagnostics the window reads
    std::atomic<uint64_t> blockCallCount { 0 };
    std::atomic<uint32_t> lastAudioBlockMs { 0 }, lastHostNoteMs { 0 };
    std::atomic<bool> bypassed { false };
    std::atomic<float> inputLatencyMs { 0.0f };
    std::atomic<float> enginePeakMs { 0.0f }, fxPeakMs { 0.0f };
    int getBlockIndex() const noexcept { return blockIndex; }
    /** The lock prepare and release hold; tests hold it to see the block give way. */
    juce::CriticalSection& getProcessorLock() noexcept { return processorLock; }

protected:
    ClapBlockSettings clapBlockSettings() const noexcept override;

private:
    friend class glimmerkey::processor::state::StateReader;
    friend class glimmerkey::processor::state::StateWriter;

    class StateSwitchAsync : public juce::AsyncUpdater
    {
    public:
        explicit StateSwitchAsync (GlimmerkeyAudioProcessor& p) : owner (p) {}
        ~StateSwitchAsync() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { owner.handleStateSwitch(); }

    private:
        GlimmerkeyAudioProcessor& owner;
    };

    static BusesProperties makeBuses();

    // Block path (GlimmerkeyAudioProcessorBlock.cpp)
    void runBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    void bypassBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    NoteSequence& chooseSequence() noexcept;
    struct PlayedNotes
    {
        const NoteList* notes = nullptr;
        const NoteSequence::PublishedNotes* snapshot = nullptr;
        bool fromPendingState = false;
    };
    PlayedNotes choosePlayedNotes (NoteSequence& sequence) noexcept;
    void applyControlParameters() noexcept;
    void renderThroughInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept;
    void sendHeldRingNoteOffs (juce::MidiBuffer& out) noexcept;
    void sendSoundingKeyOffs (juce::MidiBuffer& out) noexcept;
    void finishWithMidi (juce::MidiBuffer& hostMidi, int numSamples) noexcept;
    void applyOutputModeChange() noexcept;
    void drainEditorRings (bool playing) noexcept;
    void addMidiThrough() noexcept;
    bool stopBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept;
    void forgetCCLaneOutput() noexcept;
    void feedOscilloscope (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& output,
                           const glimmerkey::processor::BlockTimeline::Block& block, double tempo) noexcept;

    // Sequences: preview, merge, main, playlist playback, scratch.
    NoteSequence previewSequence, mergeSequence, mainSequence, playlistSequence, scratchSequence;
    glimmerkey::model::Arrangement playlist;

    InputRecorder recorder;
    VoiceBus voiceBusReader { (uint64_t) juce::Random::getSystemRandom().nextInt64() | 1u };
    glimmerkey::processor::EngineBridge engine;
    SynthHost hostedSynth;
    FxChain effects;
    MidiGeneratorSlot midiGenerator;
    BuiltInSynth synth;
    BuiltInSampler sampler;
    SoundFontPlayer soundFont;
    SpectralScanState spectral;

    glimmerkey::processor::LocalPlayback local;
    glimmerkey::processor::PreviewState preview;
    glimmerkey::processor::HostTransportReader hostReader;
    std::atomic<bool> hostPlayingForPreview { false };
    glimmerkey::processor::NotePreview notePreview { previewSequence, local, preview, hostPlayingForPreview };
    glimmerkey::processor::PendingMerge pendingMerge { mergeSequence, mainSequence, playlistSequence,
                                                       settings.playlistPlayback };
    glimmerkey::processor::BlockTimeline blockTimeline { local, preview };
    glimmerkey::processor::Metronome clicks;
    glimmerkey::processor::OneShotPlayer oneShotPlayer;
    glimmerkey::processor::TestTone latencyTone;
    glimmerkey::processor::OutputMonitors outputMonitors;
    glimmerkey::processor::RecorderFeed feed { recorder, voiceBusReader, outputMonitors };
    glimmerkey::processor::OscilloscopeFeed oscilloscope;
    glimmerkey::processor::LockNotePitch lockNote;
    glimmerkey::processor::LiveRecordDisplay liveRecord;
    /** Macro lanes reach the macro parameters' targets through the parameter mapping. */
    struct LaneMacroSink : glimmerkey::processor::MacroParameterSink
    {
        explicit LaneMacroSink (GlimmerkeyAudioProcessor& p) : owner (p) {}
        void setMacroValue (int index, float value) noexcept override;
        GlimmerkeyAudioProcessor& owner;
    } laneMacros { *this };

    glimmerkey::processor::ExternalMidiInput externalInput;
    glimmerkey::model::ProcessorRings rings;
    glimmerkey::processor::MidiRecorder noteRecorder { rings };
    /** The recorder's trace lines go to the process-wide engine trace log. */
    struct EngineTraceSink : glimmerkey::processor::MidiRecorder::TraceSink
    {
        bool isOn() const noexcept override;
        void write (const char* line) noexcept override;
    } recorderTrace;
    glimmerkey::processor::InputLearn learn;
    glimmerkey::processor::TriggerPublisher triggerState;
    glimmerkey::processor::TriggerPlayback cuePlayback { triggerState, local, blockTimeline };
    glimmerkey::processor::TriggerPlayback::Settings triggerSettings() const noexcept;
    void recordIncomingMidi (const glimmerkey::processor::BlockTimeline::Block& block, double tempo, int numSamples) noexcept;
    MidiBridgeOut midiBridgeOut;
    glimmerkey::processor::InstanceLinks links { mainSequence, this };
    VoiceRouteSettings voiceRoutes;
    glimmerkey::processor::state::ProcessorStateStore savedState { mainSequence };

    // The lock the message thread holds while preparing or releasing; the audio thread only
    // ever try-locks it and outputs a silent block when it is busy.
    juce::CriticalSection processorLock;

    // Block state
    int blockIndex = 0;
    bool resetInstrumentPending = true;
    bool bypassLatched = false;
    int lastInstrumentMode = 1;
    std::atomic<bool> panicRequested { false };
    std::atomic<int> soloCount { 0 };
    juce::MidiBuffer hostMidi, engineMidi, fxMidi, instrumentResetMidi, scratchMidi;
    std::bitset<128> heldRingNotes;
    glimmerkey::processor::SoundingKeys soundingKeys;
    std::array<float, 17> incomingBend {};
    glimmerkey::model::NoteSnapshotReader blockReader;
    NoteSequence* playedSequence = nullptr;
    const NoteList* playedNotesSource = nullptr;
    uint64_t playedVersion = 0;
    bool stateSwitchArmed = false;
    const NoteList* lastPendingState = nullptr;
    std::atomic<const NoteList*> pendingStateNotesForAudio { nullptr };
    NoteSequence::SharedNotes pendingStateNotesKeepAlive;
    float lastPlayTrigger = 0.0f;
    int lastStateIndex = 0;
    bool remapWasWanted = false;
    int remapLo = -1, remapHi = -1;
    glimmerkey::processor::BlockTimeline::Block currentBlock;
    glimmerkey::processor::BlockTimeline::Settings timelineSettings;

    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
    int summedEffectLatency = 0;
    int lastReportedLatency = -1;

    StateSwitchAsync stateSwitchAsync { *this };
    GlimmerkeyPlayHead ownPlayHead;
    std::unique_ptr<glimmerkey::processor::ProcessorParameters> processorParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessor)
};
