/*
 * Joins the host, the editor window and the working parts in one object, whose inline methods
 * mainly pass a call on to the part concerned. Blocks go from the host to the renderer, which
 * works on references to the settings, transport, sketch, ports, instruments, feeds and the shared
 * lock. The window reaches the same parts through the interface overrides, with atomics and rings
 * carrying values between threads. Saved state is applied on the message thread, and a watcher
 * tells the host when it has changed. Construction and destruction rely on the order in which the
 * data members are declared.
 */
#pragma once

#include "processor/BlockRenderer.h"
#include "processor/clap/ClapCapabilities.h"
#include "processor/FeedsAndMonitors.h"
#include "processor/instances/InstanceRegistry.h"
#include "processor/mpecheck/MpeCheck.h"
#include "processor/InstrumentRack.h"
#include "processor/MessageThreadHandoffs.h"
#include "processor/MidiPorts.h"
#include "processor/ProcessorSettings.h"
#include "processor/recording/RecordedNoteDrain.h"
#include "processor/SketchDocument.h"
#include "processor/state/PendingRestore.h"
#include "processor/state/SavedStateWatcher.h"
#include "processor/state/StateParts.h"
#include "processor/standalone/KeptStateSource.h"
#include "processor/TransportState.h"
#include "processor/WindowFacingProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace glimmerkey::hosting
{
class PluginScanner;
}

/** The plug-in's processor: the object the host creates and drives. It answers the host and the
    window and hands the work to its parts: the sketch document (sequences, states, arrangement,
    saved document), the block renderer (the audio thread's path), the MIDI ports, the instrument
    rack and the feeds and monitors. The audio it hands back is always silent: whatever audio a
    block computes only feeds the meters and scopes. */
class GlimmerkeyAudioProcessor : public juce::AudioProcessor,
                                 public ClapCapabilities,
                                 public juce::MidiInputCallback,
                                 public glimmerkey::processor::WindowFacingProcessor,
                                 public glimmerkey::processor::standalone::KeptStateSource
{
public:
    /** Sends the plug-in's MIDI to one hardware output port from its own thread. */
    using MidiBridgeOut = glimmerkey::processor::MidiBridgeOut;
    using NoteSequence = glimmerkey::model::NoteSequence;
    using NoteList = NoteSequence::NoteList;
    using GlimmerkeyPlayHead = glimmerkey::processor::GlimmerkeyPlayHead;
    using InputRecorder = glimmerkey::voice::InputRecorder;
    using VoiceBus = glimmerkey::voice::VoiceBus;
    using VoiceEngine = glimmerkey::voice::VoiceEngine;
    using VoiceCalibrator = glimmerkey::voice::VoiceCalibrator;
    using VoiceRouteSettings = glimmerkey::voice::VoiceRouteSettings;

    /** Builds the window for a processor. The plug-in entry installs the real editor; without
        one (headless tests) the processor offers JUCE's generic editor. */
    using EditorFactory = std::function<juce::AudioProcessorEditor* (GlimmerkeyAudioProcessor&)>;
    // Static, so one factory serves every processor in the process. The editor comes back as a raw
    // pointer because JUCE's createEditor returns one, and the caller of createEditor owns and
    // deletes it.
    static void setEditorFactory (EditorFactory factory);

    /** The version as the saved state carries it. */
    static constexpr const char* stateVersion = glimmerkey::processor::state::savedStateVersion;
    /** The schema name of the saved state's root element. */
    static constexpr const char* stateSchema = glimmerkey::processor::state::savedStateSchema;

    GlimmerkeyAudioProcessor();
    // Has to be defined where PluginScanner is a complete type: the scanner sits in a unique_ptr,
    // whose deleter needs the full class, and this header itself only forward-declares it. After
    // the destructor's body, the members go in the reverse of their declaration order.
    ~GlimmerkeyAudioProcessor() override;

    //==============================================================================
    // The host's calls
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    // Works under the processor lock, as prepareToPlay does. A block that arrives meanwhile fails
    // its try-lock and comes out silent, so it never runs on parts that are being released.
    void releaseResources() override;
    /** The host's reset (a CLAP reset, a VST3 host stopping processing): the next block ends every
        sounding note, as MIDI note-offs and all-notes-off and as CLAP note-offs. Any thread. */
    void reset() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Only the float version is overridden. Declaring it hides the base class's double overload of
    // the same name, so the using line below brings that back into view; the same goes for the
    // bypassed pair. supportsDoublePrecisionProcessing is not overridden here, so JUCE's answer of
    // false stands and hosts send float blocks.
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override { renderer.process (audio, midi); }
    using juce::AudioProcessor::processBlock;
    // A bypassed block still reaches the renderer. JUCE's own version would leave the incoming
    // audio and MIDI as they are and run none of the plug-in's code.
    void processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override { renderer.processBypassed (audio, midi); }
    using juce::AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;
    // True even when no factory is installed, because createEditor then has JUCE's generic editor
    // to offer.
    bool hasEditor() const override { return true; }

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return true; }
    bool isMidiEffect() const override { return true; }
    // A host that stops calling idle plug-ins is asked to go on for ten seconds after its input
    // ends. The audio handed back is silent, so the host cannot hear for itself whether the
    // plug-in is still at work.
    double getTailLengthSeconds() const override { return 10.0; }

    // One program without a name, and the calls to select or rename it do nothing. The count is 1
    // and not 0 because some hosts cope badly with a plug-in that reports no programs.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // A host may save straight after a restore, before the message thread has had its turn. The
    // save then returns the bytes of that waiting restore; writing out the parts at that moment
    // would save the state the host has just replaced.
    void getStateInformation (juce::MemoryBlock& destData) override;
    // The host's own restore path: the host already knows this state, so the project does not
    // count as changed by it. A caller for whom it is a change adds markStateChanged afterwards,
    // as restoreState does.
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** A port's callback thread: stamps the port's activity and queues the message for the block. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    // Static, so it can be asked without a processor at hand; the nested StateHostCalls uses it
    // that way too.
    static bool runsAsStandalone();
    static bool isHostBitwig();

    //==============================================================================
    // The parts
    glimmerkey::processor::SketchDocument& sketchDocument() noexcept { return sketch; }
    // Like the accessors around it, this hands out the member itself and not a copy, so a caller
    // must not keep the reference beyond the processor's life.
    glimmerkey::processor::BlockRenderer& blockRenderer() noexcept { return renderer; }
    glimmerkey::processor::MidiPorts& midiPorts() noexcept { return ports; }
    glimmerkey::processor::InstrumentRack& instrumentRack() noexcept { return instruments; }
    glimmerkey::processor::FeedsAndMonitors& feedsAndMonitors() noexcept { return feeds; }
    /** The processor as the state writer and reader see it: its parts and its host calls. */
    glimmerkey::processor::state::StateParts stateParts() noexcept;

    //==============================================================================
    // The window-facing interface: the plug-in object and its host
    juce::AudioProcessor::WrapperType pluginWrapperType() const noexcept override { return wrapperType; }
    // JUCE stores the rate and block size of the last preparation and gives 0 for both before the
    // first one. Code that divides by either has to check for that.
    double hostSampleRate() const noexcept override { return getSampleRate(); }
    int hostBlockSize() const noexcept override { return getBlockSize(); }
    // The figure last reported to the host through JUCE, for the plug-in as a whole. The hosted
    // instrument's own latency is a separate number, given by hostedSynthLatencySamples.
    int reportedLatencySamples() const noexcept override { return getLatencySamples(); }
    int inputChannelCount() const noexcept override { return getTotalNumInputChannels(); }
    bool isStandalone() const override { return runsAsStandalone(); }
    bool hostIsBitwig() const override { return isHostBitwig(); }
    void withRenderLock (const std::function<void()>& work) override
    {
        // This waits for the lock, so it is not for the audio thread. While the work runs, blocks
        // fail their try-lock and come out silent, so the work should be short. A
        // juce::CriticalSection is re-entrant: the work may take the same lock again on this
        // thread without hanging.
        const juce::ScopedLock lock (processorLock);
        work();
    }
    /** The lock prepare and release hold; tests hold it to see the block give way. */
    juce::CriticalSection& getProcessorLock() noexcept { return processorLock; }

    // The sketch
    NoteSequence& getMainSequence() noexcept override { return sketch.mainSequence(); }
    NoteSequence& getPreviewSequence() noexcept { return sketch.previewSequence(); }
    NoteSequence& getMergeSequence() noexcept { return sketch.mergeSequence(); }
    NoteSequence& getPlaylistSequence() noexcept { return sketch.playlistSequence(); }
    NoteSequence& getScratchSequence() noexcept { return sketch.scratchSequence(); }
    void setPreviewNotes (const NoteList& notes) override { sketch.previewSequence().setNotesWithNewIds (notes); }
    void timePlaylistRebuilds (bool on) noexcept override;
    glimmerkey::model::PublishTimings::Second takePlaylistRebuildSecond() noexcept override
    {
        return sketch.playlistSequence().publishTimings().takeSecond();
    }
    float playlistExpandPeakMs() noexcept override { return sketch.playlistSequence().publishTimings().expandPeakMs.load(); }
    glimmerkey::model::Arrangement& arrangement() noexcept override { return sketch.arrangement(); }
    void ensureArrangement() override { sketch.ensureArrangement(); }
    void updatePlaylistPlayback() override;
    glimmerkey::processor::state::ProcessorStateStore& stateStore() noexcept { return sketch.store(); }
    glimmerkey::processor::state::ViewStateMirror& viewState() noexcept { return sketch.store().viewState; }
    glimmerkey::processor::state::ViewStateValues viewValues() const override { return sketch.store().viewState.values(); }
    void readViewValues (const std::function<void (const glimmerkey::processor::state::ViewStateValues&)>& read) const override
    {
        // The callback gets a const reference, where viewValues returns a copy of the whole set.
        // It should take what it needs and not keep the reference once it returns.
        sketch.store().viewState.read (read);
    }
    void editViewValues (const std::function<void (glimmerkey::processor::state::ViewStateValues&)>& edit) override
    {
        // Lets a caller change single values in place. Taking a copy from viewValues, changing it
        // and writing the whole set back would also put back old contents for values that
        // something else had stored in between.
        sketch.store().viewState.edit (edit);
    }
    int boundPatternId() const override;
    void setBoundPatternId (int patternId) override;
    juce::String sketchFilePath() const override;
    void setSketchFilePath (const juce::String& path) override;
    juce::String instanceName() const override;
    void setInstanceName (const juce::String& name) override;
    SavedLoop savedLoop() const override;
    void setSavedLoop (const SavedLoop& loop) override;
    void stretchSavedLoopEnd (const std::function<double (double)>& stretch) override;
    void forgetLoopEndAndSketchFile() override;
    void startNewSketchIdentity (std::uint64_t notesVersion) override;
    void markSketchNotesSaved (std::uint64_t notesVersion) override;
    NoteDesignLists noteDesignLists() const override;
    void setNoteDesignLists (NoteDesignLists lists) override;
    std::vector<glimmerkey::processor::state::VideoMarker> videoMarkers() const override;
    void setVideoMarkers (std::vector<glimmerkey::processor::state::VideoMarker> markers) override;
    void setCustomNoteSettings (const glimmerkey::processor::state::CustomNoteSettings& settings) override;
    bool stateWasRestored() const noexcept override { return sketch.store().stateRestored.load(); }
    bool onboardingChoiceReceived() const noexcept override { return sketch.store().onboardingChoiceReceived.load(); }
    void markOnboardingChoiceReceived() noexcept override { sketch.store().onboardingChoiceReceived.store (true); }
    // exchange sets the flag and returns what it held before, in one step, so two callers cannot
    // both win the turn. With the flag still false, the first call gets false back and answers
    // true; the next gets true back and answers false.
    bool takeDefaultTemplateTurn() noexcept override { return ! sketch.store().defaultTemplateConsidered.exchange (true); }
    // The reverse of the turn above: it returns the flag and clears it, so one load is reported to
    // one caller, once. stateWasRestored only reads its own flag and can be asked as often as
    // needed.
    bool takeStateLoaded() noexcept override { return sketch.store().stateLoaded.exchange (false); }
    void saveState (juce::MemoryBlock& destination) override { getStateInformation (destination); }
    void restoreState (const void* data, int sizeInBytes) override
    {
        setStateInformation (data, sizeInBytes);
        markStateChanged(); // the window opened a sketch: unlike a host's restore, the project changed
    }
    // A partial counterpart to restoreState: the flags choose what is taken from the bytes and how
    // it is put in. The compiler cannot tell the four bools apart, so each call has to keep their
    // order.
    void applySketchState (const void* data, int sizeInBytes, bool includeNotes, bool includeSynth, bool addToRoll,
                           bool keepLook) override;
    void applyPreparedSketchState (glimmerkey::processor::state::PreparedSketchState& prepared) override;
    // Only informs the watcher. The host hears of it through the second callback given to
    // savedStateWatcher below, which calls updateHostDisplay.
    void markStateChanged() noexcept override { savedStateWatcher.markChanged(); }
    /** The check the watcher's timer makes, at once (message thread). */
    void checkSavedStateChanged() { savedStateWatcher.checkNow(); }

    // What the stand-alone app keeps (GlimmerkeyAudioProcessorKept.cpp).
    Generations keptGenerations() const noexcept override
    {
        // Two numbers, so that a caller holding an earlier pair can tell which half moved. With
        // (7, 20) kept and (7, 23) returned, only the view has changed: writeKeptView is due and a
        // new sketch snapshot is not.
        return { savedStateWatcher.sketchGeneration(), savedStateWatcher.viewGeneration() };
    }
    Generations checkKeptGenerations() override;
    // The caller owns the snapshot and may write it on another thread, where it still reads this
    // processor's parts. That is why snapshotGate exists: closing it first at the end keeps such a
    // write from running into parts that are being destroyed.
    std::unique_ptr<glimmerkey::processor::standalone::SketchSnapshot> snapshotSketch() override;
    std::unique_ptr<juce::XmlElement> writeKeptView() override;
    void restoreKept (const juce::MemoryBlock& sketch, const juce::XmlElement* view) override;
    // Opens a revision that one of the two end calls below has to close, also when the work in
    // between failed; their `succeeded` argument carries that outcome.
    void beginSketchRevision (const juce::String& kind) override;
    void endSketchRevision (bool succeeded) override;
    void endSketchRevisionAt (bool succeeded, std::uint64_t notesVersion) override;
    void dropKeptHostedElement() override;
    glimmerkey::processor::TriggerPublisher& triggers() noexcept { return sketch.triggers(); }
    std::vector<glimmerkey::processor::TriggerCue> triggerCues() const override { return sketch.triggers().cues(); }
    void setTriggerCues (std::vector<glimmerkey::processor::TriggerCue> cues) override;
    void clearTriggerCues() override;
    // The same object as triggers() returns, typed as the interface the window knows. Such pairs
    // recur below, for example fxChain and fxChainControls: the concrete type is for the
    // processor's side, and the window depends on the interface alone. A new operation for the
    // window therefore has to be added to the interface, not just to the part.
    glimmerkey::processor::TriggerRouteList& triggerRoutes() noexcept override { return sketch.triggers(); }
    int armedCueIndex() const noexcept override { return sketch.triggers().armedCueIndex(); }
    void armCueLearn (int cueIndex) noexcept override { sketch.triggers().armCueLearn (cueIndex); }
    void cancelCueLearn() override { sketch.triggers().cancelCueLearn(); }
    void publishTriggerState() override { sketch.triggers().publishTriggerState(); }
    glimmerkey::processor::TriggerPlayback& triggerPlayback() noexcept { return renderer.triggerPlayback(); }
    bool cuesStartedPlayback() const noexcept override;
    PlayedCue playedCue (int slot) const noexcept override;
    glimmerkey::processor::RouteSourceValues cueRouteInputs() const noexcept override;
    bool cueRouteLearnArmed() const noexcept override;
    void armCueRouteLearn() noexcept override;
    void cancelCueRouteLearn() noexcept override;
    int takeLearnedCueRoute (int& controller) noexcept override;
    glimmerkey::processor::InstanceLinks& instanceLinks() noexcept { return sketch.links(); }
    // An instance is named by the address of its processor object. followInstance and
    // playThroughLinkedSynth take the same kind of value for the instance to link to.
    LinkedInstance selfInstance() const noexcept override { return this; }
    LinkedInstance linkSource() const override { return sketch.links().getLinkSource(); }
    LinkedInstance synthSource() const override { return sketch.links().getSynthSource(); }
    bool followInstance (LinkedInstance source) override;
    void unfollowAndRestore() override { sketch.links().unlinkAndRestore(); }
    // Has this instance play through the source's instrument. restoreOwnSynth is the way back, for
    // which the links keep a snapshot of the set-up that was in use here. `beforeSwap` gives the
    // caller its chance to act while the old instrument is still in place.
    bool playThroughLinkedSynth (LinkedInstance source, const std::function<void()>& beforeSwap) override;
    void restoreOwnSynth() override { sketch.links().restoreSynthSnapshot(); }
    std::uint64_t linkSyncedVersion() const override { return sketch.links().getSyncedVersion(); }
    void pushLinkedEdits() override { sketch.links().pushLinkedEdits(); }
    void pullLinkedNotes() override { sketch.links().pullLinkedNotes(); }
    NoteList ownNotesForLinks() const override { return sketch.links().notesForLinks(); }
    void setStateSwitchBlocker (std::function<bool()> blocker) override { sketch.setStateSwitchBlocker (std::move (blocker)); }
    void setWindowHandover (std::function<void()> handOver) override { sketch.store().windowHandover.install (std::move (handOver)); }
    bool takeStateSwitchLanded() noexcept override { return sketch.takeQueuedStateDue(); }
    // Makes the same call as clearPendingStateNotes further down. This one is the window's way in
    // through the interface, the other is for the state reader, which holds the concrete class.
    void clearStateRequestTarget() override { sketch.clearPendingStateNotes(); }
    void setSoloCount (int count, bool markChanged) override { renderer.setSoloCount (count, markChanged); }
    int getSoloCount() const noexcept override { return renderer.getSoloCount(); }
    void setNoteTimingEdit (bool editing) noexcept override { renderer.setHoldDuringDrag (editing); }
    /** Forgets the notes of the state being switched to (the state reader calls it). */
    void clearPendingStateNotes() { sketch.clearPendingStateNotes(); }
    /** Message thread: the sketch-state switch the block asked for, if any (polled). */
    void handleStateSwitch();
    /** Message thread: rebuilds what the playlist plays when it changed (polled). */
    void updatePlaybackFeed();
    const glimmerkey::processor::BlockProbe& blockProbe() const noexcept { return renderer.blockProbe(); }
    ProbeCounts probeCounts() const noexcept override;
    double probePeakMs() const noexcept override { return renderer.blockProbe().fallingMaxMs(); }
    double probeOverrunMeter() const noexcept override { return renderer.blockProbe().stressMeter(); }
    int probeLastBlockSize() const noexcept override { return renderer.blockProbe().lastBlockSize(); }
    glimmerkey::processor::BlockProbe::Second takeProbeSecond() noexcept override { return renderer.blockProbe().takeSecond(); }
    int takeProbeClicks (ProbeClicks& out) noexcept override;
    void restartProbe() noexcept override;

    // Settings, transport and parameters
    glimmerkey::processor::ProcessorSettings& processorSettings() noexcept override { return settings; }
    glimmerkey::processor::TransportState& transportState() noexcept { return transport; }
    glimmerkey::processor::TransportRange transportRange() const noexcept override { return transport.writtenRange(); }
    void setPlaybackRange (double start, double end) noexcept override { transport.setPlaybackRange (start, end); }
    void setCycleRegion (bool on, double start, double end) noexcept override { transport.setCycleRegion (on, start, end); }
    void setTimeSignature (int numerator, int denominator) noexcept override { transport.setTimeSignature (numerator, denominator); }
    const glimmerkey::processor::HostTransportReader& hostTransport() const noexcept { return renderer.hostTransport(); }
    bool hostPlaying() const noexcept override { return renderer.hostTransport().hostPlaying.load(); }
    double hostPpq() const noexcept override { return renderer.hostTransport().hostPpq.load(); }
    double hostTempo() const noexcept override { return renderer.hostTransport().hostTempo.load(); }
    std::int32_t hostTimeSignature() const noexcept override { return renderer.hostTransport().hostTimeSignature.load(); }
    bool hostPositionReported() const noexcept override { return renderer.hostTransport().hostPositionReported.load(); }
    HostCursor hostCursor() const noexcept override
    {
        const auto& host = renderer.hostTransport();
        // The flag and the position are separate atomics, so they are not one snapshot. Loading
        // the flag first means the position is read no earlier than the flag: if a block updates
        // both between the two loads, the result is the old flag with the newer position.
        const bool reported = host.hostPositionReported.load();
        return { reported, host.hostPpq.load() };
    }
    const glimmerkey::processor::BlockTimeline& timeline() const noexcept { return renderer.timeline(); }
    double windowTempo() const noexcept override { return renderer.timeline().windowTempo.load(); }
    double playbackStartBeat() const noexcept override
    {
        // Relaxed order is enough because the value is used by itself: no other data is read on
        // the strength of having seen it. Compare liveRecordChangeCount, where other data does
        // depend on the number.
        return renderer.timeline().playbackStartBeat.load (std::memory_order_relaxed);
    }
    juce::AudioPlayHead& renderPlayHead() noexcept override { return instruments.playHead(); }
    void moveRenderPlayHead (double tempo, double beat, bool playing) noexcept override
    {
        auto& head = instruments.playHead();
        head.tempo = tempo;
        head.position = beat;
        head.playing = playing;
    }
    // Clears the playing flag only. Tempo and position keep their last values until the next
    // moveRenderPlayHead.
    void stopRenderPlayHead() noexcept override { instruments.playHead().playing = false; }
    int pitchBendRange() const noexcept override { return renderer.pitchBendRange(); }
    std::pair<int, int> timeSignature() const noexcept override { return transport.timeSignature(); }
    glimmerkey::processor::ProcessorParameters& parameters() noexcept { return instruments.parameters(); }
    MacroMapping macroMapping (int slot) const override;
    void assignMacroMapping (int slot, int target, const juce::String& name, int kind) override
    {
        instruments.parameters().assignParameterMapping (slot, target, name, kind);
    }
    void clearMacroMapping (int slot) override { instruments.parameters().clearParameterMapping (slot); }
    int mapFxMixToMacro (int fxSlot, const juce::String& name) override { return instruments.parameters().mapFxMix (fxSlot, name); }
    float stateSelectValue() const noexcept override { return instruments.parameters().stateSelect().get(); }

    // Preview, audition and the processor's own play head
    glimmerkey::processor::LocalPlayback& localPlayback() noexcept { return renderer.localPlayback(); }
    glimmerkey::processor::PreviewState& previewState() noexcept { return renderer.previewState(); }
    bool localPlaying() const noexcept override;
    double localPosition() const noexcept override;
    bool previewActive() const noexcept override;
    bool previewActiveFor (int owner) const noexcept override;
    double previewStartBeat() const noexcept override;
    void setPreviewEnd (double endBeat) noexcept override;
    // The owner number records who started the preview, so that one part of the window cannot stop
    // another's by accident. Started with owner 3, a stopPreview (5) returns 3 and stops nothing,
    // while stopPreview (3) or stopPreview (-1) ends it. Do not start a preview with -1, since
    // stopPreview takes that number to mean any owner.
    bool startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner) override
    {
        return renderer.startPreview (notes, startBeat, lengthBeats, loop, owner);
    }
    /** Owner -1 stops any preview. Returns 0 when none ran, the running owner when it differs
        (nothing stopped), else the previous stop request when the local play head ran. */
    int stopPreview (int owner) override { return renderer.stopPreview (owner); }
    void endPreview() override { renderer.endPreview(); }
    void toggleLocalPlayback (double beat) override { renderer.toggleLocalPlayback (beat); }
    void setPendingNotes (const NoteList& notes) override { renderer.setPendingNotes (notes); }
    void refreshPendingMerge() override { renderer.refreshPendingMerge(); }
    void clearPendingNotes() override { renderer.clearPendingNotes(); }
    bool isPendingMergeActive() const noexcept override { return renderer.isPendingMergeActive(); }
    void requestPanic() noexcept override { renderer.requestPanic(); }
    void requestStop() noexcept override { renderer.requestStop(); }

    // Hand-offs between the window and the audio thread
    bool postEditorMidi (const juce::MidiMessage& message) override { return ports.rings().postEditorMidi (message); }
    bool postTimedMidi (const juce::MidiMessage& message) override { return ports.rings().postTimedMidi (message); }
    bool postLiveInput (const juce::MidiMessage& message) override { return ports.rings().postLiveInput (message); }
    glimmerkey::processor::ProcessorRings& processorRings() noexcept { return ports.rings(); }
    bool takeCapturedController (glimmerkey::processor::CapturedControllerEvent& out) override
    {
        return ports.rings().takeCapturedController (out);
    }
    glimmerkey::processor::MessageThreadHandoffs& handoffs() noexcept { return handoffDriver; }
    // Runs the hand-off steps at once, in the order buildHandoffSteps gave them, without waiting
    // for the driver's timer. They are message-thread work, so call it from that thread.
    void runHandoffs() override { handoffDriver.runAll(); }
    void attachHandoffsToWindow() override { handoffDriver.attachWindow(); }
    void detachHandoffsFromWindow() override { handoffDriver.detachWindow(); }
    glimmerkey::processor::RecordedNoteDrain& recordedNoteDrain() noexcept { return recordedNotes; }
    void setRecordedNoteHooks (glimmerkey::processor::RecordedNoteDrain::WindowHooks hooks) override
    {
        recordedNotes.setWindowHooks (std::move (hooks));
    }
    // For notes that come from the message thread. The MIDI recorder's notes reach the same drain
    // by another road, the hand-off passed to recordedNotes where it is declared below.
    bool postRecordedNote (glimmerkey::model::NoteData note) override { return recordedNotes.postFromMessageThread (std::move (note)); }
    glimmerkey::processor::MidiRecorder& midiRecorder() noexcept { return ports.recorder(); }
    bool midiRecording() const noexcept override;
    void watchRecordedControllers (const std::vector<glimmerkey::processor::RecorderWatchEntry>& entries) override;
    void setRecordedParts (bool notes, glimmerkey::processor::RecordedCurveFlags curves) noexcept override;
    void setRecordHighResolution (bool on) noexcept override;
    MidiRecorderCounts midiRecorderCounts() const noexcept override;
    glimmerkey::processor::InputLearn& inputLearn() noexcept { return ports.learn(); }
    LearnedController learnedController() const noexcept override;
    // A 32-bit count of milliseconds wraps to 0 after about 49.7 days. Work out an age by unsigned
    // subtraction and do not compare two stamps by size: with a last input at 4294967290 and the
    // clock now at 5, the subtraction gives 11 ms, whereas a plain comparison would put the input
    // in the future.
    std::uint32_t lastInputMs() const noexcept override;
    const glimmerkey::processor::LiveRecordDisplay& liveRecordDisplay() const noexcept { return feeds.liveRecord(); }
    std::uint32_t liveRecordChangeCount() const noexcept override
    {
        // Acquire order, so that a thread which sees a new count also sees what the writer stored
        // before releasing it. The window can poll this number cheaply and copy the views only
        // when it has moved.
        return feeds.liveRecord().changeCounter.load (std::memory_order_acquire);
    }
    bool copyLiveRecordViews (glimmerkey::processor::LiveRecordDisplay::Views& out, std::uint32_t& changeCount) const noexcept override
    {
        // The count comes back together with the views, so the caller can remember the one that
        // belongs to this copy. A count read separately afterwards might already be newer, and the
        // change it stands for would then be missed.
        return feeds.liveRecord().copyViews (out, changeCount);
    }
    const glimmerkey::processor::OscilloscopeFeed& oscilloscopeFeed() const noexcept { return feeds.oscilloscope(); }
    const glimmerkey::processor::OscilloscopeReader& oscilloscope() const noexcept override { return feeds.oscilloscope(); }
    const glimmerkey::processor::LockNotePitch& lockNotePitch() const noexcept { return feeds.lockNotePitch(); }
    glimmerkey::processor::LockNoteFrequencies lockNoteFrequencies() const noexcept override { return feeds.lockNotePitch().read(); }
    const glimmerkey::processor::OutputMonitors& monitors() const noexcept { return feeds.monitors(); }
    HeldInputKeys heldInputKeys() const noexcept override
    {
        const auto& mask = feeds.monitors().heldNoteMask;
        // The mask is split over two atomics that are loaded one after the other. If keys change
        // between the loads, the result can mix an older half with a newer one until the next
        // read, which is good enough for a display but not for deciding which notes to end.
        return { { mask[0].load(), mask[1].load() } };
    }
    float outputPeak() const noexcept override { return feeds.monitors().outputPeak.load(); }
    OutputLevels outputLevels() const noexcept override
    {
        return { feeds.monitors().outputLeft.load(), feeds.monitors().outputRight.load() };
    }
    SoundingPitches soundingPitches() const noexcept override;
    FeedbackRings feedbackRings() const noexcept override;
    const glimmerkey::processor::RecorderFeed& recorderFeed() const noexcept { return feeds.recorderFeed(); }
    int recorderFeedSource() const noexcept override { return feeds.recorderFeed().publishedSource.load(); }
    int recorderFeedCount() const noexcept override { return feeds.recorderFeed().feedCounter.load(); }
    bool recorderInputHadSamples() const noexcept override { return feeds.recorderFeed().inputHadSamples.load(); }
    const glimmerkey::processor::PlaybackEngine& playbackEngine() noexcept { return renderer.playbackEngine(); }
    int activeVoiceCount() const noexcept override { return renderer.playbackEngine().activeVoiceCount(); }
    glimmerkey::processor::Metronome& metronome() noexcept { return feeds.metronome(); }
    bool metronomeEnabled() const noexcept override { return feeds.metronome().midiClickOn.load(); }
    void setMetronomeEnabled (bool on) noexcept override { feeds.metronome().midiClickOn.exchange (on); }
    MetronomeClick metronomeClick() const noexcept override
    {
        return { feeds.metronome().midiClickChannel.load(), feeds.metronome().midiClickNote.load() };
    }
    void setMetronomeClick (MetronomeClick click) noexcept override
    {
        feeds.metronome().midiClickChannel.exchange (click.channel);
        feeds.metronome().midiClickNote.exchange (click.note);
    }
    void startMetronomeClick (bool accent) noexcept override { feeds.metronome().startClick (accent); }
    const glimmerkey::processor::BeatTickReader& metronomeBeats() const noexcept override { return feeds.metronome().beatTicks; }
    glimmerkey::processor::OneShotPlayer& oneShots() noexcept { return feeds.oneShots(); }
    void setOneShotSample (int pad, const juce::AudioBuffer<float>& sample) override { feeds.oneShots().setBuffer (pad, sample); }
    juce::String loadOneShotSample (int pad, const juce::String& path, glimmerkey::voice::TriggerSampleLoaded done) override
    {
        // The load gets the sample rate as it stands at this moment. Before the first preparation
        // that is 0, and a rate the host sets later does not reach a load that has already begun.
        return feeds.oneShots().loadPadInBackground (pad, path, getSampleRate(), std::move (done));
    }
    void auditionSample (const juce::AudioBuffer<float>& sample) override;
    // The length is in samples, so a caller that thinks in seconds multiplies by hostSampleRate:
    // half a second at 48000 Hz is 24000.
    void startTestTone (int samples) noexcept override { feeds.testTone().start (samples); }
    Diagnostics diagnostics() const noexcept override;
    void resetAudioPeaks() noexcept override { feeds.diagnostics().requestPeakReset(); }
    int getBlockIndex() const noexcept { return renderer.getBlockIndex(); }

    // MIDI ports
    bool setMidiInputEnabled (const juce::String& identifier, bool enable) override;
    bool setMidiOutputDevice (const juce::String& identifier) override { return ports.setOutputDevice (identifier); }
    glimmerkey::processor::ExternalMidiInput& externalMidiInput() noexcept { return ports.externalInput(); }
    juce::StringArray enabledMidiInputIds() const override;
    // The order of the list matters to the caller, because watchedInputActivity asks by index and
    // not by identifier.
    void watchMidiInputs (const juce::StringArray& identifiers) override { ports.externalInput().setWatchedPorts (identifiers); }
    MidiInputActivity watchedInputActivity (int index) const noexcept override;
    bool midiInputWaitsForHost (std::uint32_t nowMs) const noexcept override;
    MidiBridgeOut& midiBridge() noexcept { return ports.bridge(); }
    juce::String openMidiOutputId() const override;
    int midiOutputRate() const noexcept override { return ports.bridge().getRate(); }
    void setMidiOutputRate (int updatesPerSecond) noexcept override { ports.bridge().setRate (updatesPerSecond); }
    bool midiOutputPassthrough() const noexcept override { return ports.bridge().getPassthrough(); }
    void setMidiOutputPassthrough (bool on) noexcept override { ports.bridge().setPassthrough (on); }
    int midiOutputEchoesDropped() const noexcept override { return ports.bridge().getDedupedCount(); }

    // The instrument rack
    int instrumentMode() const noexcept override { return instruments.instrumentMode(); }
    void setInstrumentMode (int mode) noexcept override { instruments.setInstrumentMode (mode); }
    void selectBuiltInSynth() override;
    bool usesBuiltInInstrument() const noexcept { return instruments.usesBuiltInInstrument(); }
    SynthHost& synthHost() noexcept { return instruments.synthHost(); }
    bool hostedSynthLoaded() const noexcept override { return instruments.synthHost().isLoaded(); }
    juce::String hostedSynthName() const override { return instruments.synthHost().loadedPluginName(); }
    int hostedSynthLatencySamples() const noexcept override { return instruments.synthHost().getPluginLatencySamples(); }
    HostedSynthPresence hostedSynthPresence() const noexcept override;
    std::optional<juce::String> hostedSynthInstanceName() const override;
    juce::String hostedSynthFilePath() const override { return instruments.synthHost().getLoadedFilePath(); }
    juce::StringArray hostedSynthRecentPaths() const override { return instruments.synthHost().getRecentPaths(); }
    // The caller owns the component and has to destroy it before the instrument goes, since a
    // plug-in's editor must not outlive the plug-in it belongs to. The `onRemoving` notice of
    // setHostedSynthNotices is the cue to do so.
    std::unique_ptr<juce::Component> createHostedSynthEditor() override;
    void unloadHostedSynth() override { instruments.synthHost().unload(); }
    void loadHostedSynth (const juce::String& path, std::function<void (bool, const juce::String&)> done) override
    {
        instruments.synthHost().loadPluginFromFile (path, std::move (done));
    }
    std::unique_ptr<juce::XmlElement> hostedSynthState() const override { return instruments.synthHost().saveState(); }
    void restoreHostedSynth (const juce::XmlElement& state) override { instruments.synthHost().restoreState (state); }
    void setHostedSynthMpeMembers (int memberCount) override { instruments.synthHost().setPendingMpeMembers (memberCount); }
    void setHostedSynthNotices (std::function<void (const juce::String&)> onFault, std::function<void()> onRemoving) override;
    glimmerkey::hosting::HostedSynthControls& hostedSynthControls() noexcept override { return instruments.synthHost(); }
    // Read it together with hostedSynthLoaded. False there and true here means that an instrument
    // is on its way, not that there is none.
    bool hostedSynthLoadPending() const noexcept override { return instruments.synthHost().loadPending.load(); }
    /** The plug-in scanner, created on the first call (message thread). */
    glimmerkey::hosting::PluginScanner& pluginScanner();
    glimmerkey::hosting::PluginScannerControls& pluginScannerControls() override;
    /** Starts the MPE check of the hosted instrument on a hidden copy of it (message thread);
        false, and nothing happens, when none is loaded, its name is empty or a check runs. */
    bool startMpeCheck (glimmerkey::processor::MpeCheck::Completion done) override;
    glimmerkey::processor::MpeCheck& mpeCheck() noexcept { return mpeChecker; }
    FxChain& fxChain() noexcept { return instruments.fxChain(); }
    glimmerkey::hosting::FxChainControls& fxChainControls() noexcept override { return instruments.fxChain(); }
    void unloadAllEffects() override
    {
        // Goes through every slot without asking which ones are filled, so unloadSlot has to
        // accept an empty slot. The bound comes from FxChain itself, and a change in the number of
        // slots needs no change here.
        for (int slot = 0; slot < FxChain::numSlots; ++slot)
            instruments.fxChain().unloadSlot (slot);
    }
    glimmerkey::hosting::OfflineEffects& offlineEffects() noexcept override { return instruments.fxChain(); }
    MidiGeneratorSlot& midiGeneratorSlot() noexcept { return instruments.midiGenerator(); }
    glimmerkey::hosting::MidiGeneratorControls& midiGenerator() noexcept override { return instruments.midiGenerator(); }
    BuiltInSynth& builtInSynth() noexcept { return instruments.builtInSynth(); }
    glimmerkey::instruments::BuiltInSynthControls& builtInSynthControls() noexcept override { return instruments.builtInSynth(); }
    BuiltInSampler& builtInSampler() noexcept { return instruments.sampler(); }
    glimmerkey::instruments::BuiltInSamplerControls& builtInSamplerControls() noexcept override { return instruments.sampler(); }
    SoundFontPlayer& soundFontPlayer() noexcept { return instruments.soundFont(); }
    glimmerkey::instruments::SoundFontControls& soundFontControls() noexcept override { return instruments.soundFont(); }
    /** Renders a block through the built-in instrument the mode names (1 synth, 2 sampler, 3 SoundFont). */
    void renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        instruments.renderInstrument (mode, audio, midi);
    }
    // Goes before renderHostedSynth, and only if it returns true should rendering follow. The
    // blocks rendered afterwards must not be longer than `block`, the size the plug-in was
    // prepared for. The play head is a plain pointer that is not owned here, so it has to live for
    // as long as the render uses it.
    bool prepareHostedSynthRender (double rate, int block, juce::AudioPlayHead* playHead) override;
    void renderHostedSynth (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept override
    {
        instruments.synthHost().renderBlock (audio, midi);
    }
    // The counterpart for the built-in synth, to be called before renderSynth. It is given a tempo
    // where the hosted instrument is given a play head to ask.
    void prepareSynthRender (double rate, int block, double tempo) override;
    void renderSynth (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override { instruments.builtInSynth().renderBlock (audio, midi); }
    // Set it to true before an offline render and back to false afterwards. Plug-ins may take more
    // time per block while it is on, for instance to wait for samples from disk, and live playback
    // cannot afford that.
    void setHostedPluginsNonRealtime (bool offline) override;
    void prepareSamplerRender (double rate, int block) override { instruments.sampler().prepare (rate, block); }
    void prepareSoundFontRender (double rate, int block, int autoBendRange, int monoBendRange, bool monoMode) override;
    void collectPlaybackNotes (NoteList& out) override { sketch.playbackFeed().collectPlaybackNotes (out); }
    // The block's length is given both in beats and in samples, and the two must describe the same
    // span or events land at the wrong time. At 120 BPM and 48000 Hz, 480 samples last 0.01 s,
    // which is 0.02 beats, so a lane event at startBeat + 0.01 belongs at sample 240.
    void emitRenderCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept override
    {
        renderer.emitRenderCCLanes (startBeat, blockBeats, numSamples, out);
    }
    void forgetCCLaneOutput() noexcept override { renderer.forgetCCLaneOutput(); }
    glimmerkey::spectral::ScanLayerSet& scanLayers() noexcept override { return feeds.spectral(); }
    int scanLayerCount() const noexcept override { return (int) feeds.spectral().layers().size(); }
    juce::String activeScanLayerPath() const override
    {
        // It is normal for no layer to be active: the pointer is then null and the path comes back
        // empty. The path is returned by value, so it stays usable after the layer has gone.
        const auto* layer = feeds.spectral().activeLayer();
        return layer != nullptr ? layer->path : juce::String();
    }
    /** Audio thread, while playing: the played sequence's CC lanes for the block. */
    void emitCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept
    {
        renderer.emitCCLanes (startBeat, blockBeats, numSamples, out);
    }
    void refreshLatency() override { instruments.refreshLatency(); }
    void updateReportedLatency() override { instruments.updateReportedLatency(); }
    /** Follows the per-note expression setting: CLAP note expressions go out only when it is on
        and the host is Bitwig Studio. */
    void updateNoteExpressionOutput (bool settingOn) override { setClapNoteExpressionsPreference (settingOn); }
    int expressionNotesSent() const noexcept override { return clapExpressionNotesSent(); }

    // Voice input
    InputRecorder& inputRecorder() noexcept { return feeds.inputRecorder(); }
    glimmerkey::voice::VoiceInputControls& voiceInputControls() noexcept override { return feeds.inputRecorder(); }
    VoiceBus& voiceBus() noexcept { return feeds.voiceBus(); }
    int voiceBusIndex() const noexcept override { return feeds.voiceBus().busIndex(); }
    bool voiceBusOpen() const noexcept override { return feeds.voiceBus().isOpen(); }
    std::uint64_t voiceBusWrites() const noexcept override
    {
        // A closed bus has no writer to count, so it reports 0. While the bus is open, the useful
        // sign is whether the number moves between two polls: a count that stands still means
        // nothing new has been written.
        return feeds.voiceBus().isOpen() ? feeds.voiceBus().writerCounter() : (std::uint64_t) 0;
    }
    double voiceBusSenderRate() const noexcept override
    {
        // 0.0 means that the bus is closed and no rate is available, so check for it before using
        // the value in a ratio between sample rates.
        return feeds.voiceBus().isOpen() ? feeds.voiceBus().writerSampleRate() : 0.0;
    }
    int voiceBusForeignReaders() const noexcept override { return feeds.voiceBus().foreignReaderCount(); }
    bool reclaimForeignVoiceBus() override { return feeds.voiceBus().reclaimForeign(); }
    VoiceRouteSettings& voiceRouteSettings() noexcept { return feeds.voiceRoutes(); }
    juce::String voiceRouteSlots() const override { return feeds.voiceRoutes().routeSlots(); }
    juce::String voiceRouteSpacing() const override { return feeds.voiceRoutes().routeSpacing(); }
    void setVoiceRouteLists (const juce::String& slots, const juce::String& spacing) override
    {
        feeds.voiceRoutes().setRouteSlots (slots);
        feeds.voiceRoutes().setRouteSpacing (spacing);
    }
    bool takeRestoredVoiceRoutes() noexcept override { return feeds.voiceRoutes().takeRestoredLists(); }
    // The same one-time turn as takeDefaultTemplateTurn. The flag is held by the processor and not
    // by the window, so closing and reopening the voice window does not bring the first turn back.
    bool takeFirstVoiceWindow() noexcept override { return ! firstVoiceWindowTaken.exchange (true); }
    glimmerkey::processor::VoiceTuneChoice& keptVoiceTuneChoice() noexcept override { return voiceTuneChoice; }
    // The window writes the bounds, like the tuning choice above, straight into the processor's
    // member, and so finds them again when it is next opened. Both are plain values without a lock
    // or atomics, so they belong to the message thread.
    juce::Rectangle<int>& keptVoiceWindowBounds() noexcept override { return voiceWindowBounds; }
    VoiceEngine& voiceEngine() noexcept { return feeds.voiceEngine(); }
    glimmerkey::voice::VoiceEngineSettings& voiceEngineSettings() noexcept override { return feeds.voiceEngine().settings; }
    glimmerkey::voice::VoicePanelEngine& voicePanelEngine() noexcept override { return feeds.voiceEngine(); }
    glimmerkey::voice::VoiceEngineDriver& voiceEngineDriver() noexcept override { return feeds.voiceEngine(); }
    VoiceCalibrator& voiceCalibrator() noexcept { return feeds.voiceCalibrator(); }
    glimmerkey::voice::CalibrationControls& calibrationControls() noexcept override { return feeds.voiceCalibrator(); }
    void measureCalibrationFrame (const glimmerkey::voice::TrackerFrame& frame, double sampleRate) override
    {
        feeds.voiceCalibrator().measureFrame (frame, sampleRate);
    }
    /** Selects voice bus A..H (clamped); re-opens it with processing suspended. */
    void setVoiceBusIndex (int index) override;

protected:
    ClapBlockSettings clapBlockSettings() const noexcept override;

private:
    /** Whether a hosted instrument, effect or MIDI generator is loaded. */
    bool hostsPlugins() noexcept;
    /** `prepareToPlay`'s work, with the processor lock (and the message thread where needed) held. */
    void prepareHeld (double sampleRate, int samplesPerBlock);

    /** The processor's own calls that a restore makes. */
    struct StateHostCalls : glimmerkey::processor::state::StateHost
    {
        // Keeps a reference and owns nothing. The one instance is a member of the processor it
        // refers to, so the reference cannot outlast its target. Through this type the state
        // reader gets the few calls a restore needs and not the whole processor.
        explicit StateHostCalls (GlimmerkeyAudioProcessor& p) : owner (p) {}
        bool runsStandalone() const override { return runsAsStandalone(); }
        // The address serves as an identity and is not meant to be called through. The class has
        // several bases, and a pointer to one of them can hold a different address for the same
        // object, so compare this only with pointers taken from the full class.
        const void* instance() const override { return &owner; }
        void setVoiceBusIndex (int index) override { owner.setVoiceBusIndex (index); }
        bool setMidiInputEnabled (const juce::String& id, bool enable) override { return owner.setMidiInputEnabled (id, enable); }
        void setSoloCount (int count, bool markChanged) override { owner.setSoloCount (count, markChanged); }
        void parameterInfoChanged() override;
        void refreshLatency() override { owner.refreshLatency(); }
        GlimmerkeyAudioProcessor& owner;
    };

    // Static, so that its result can be passed to the AudioProcessor base constructor, which runs
    // before any member of this class exists.
    static BusesProperties makeBuses();
    /** The hand-off steps, in the order they run. */
    void buildHandoffSteps();
    /** Lets the instance links put a kept instrument set-up back through this processor. */
    void installInstrumentHooks();
    /** The instrument choice, hosted instrument and macro mappings this instance plays through. */
    glimmerkey::processor::InstanceRegistry::SynthSetUp ownSynthSetUp();
    // Called by savedStateWatcher through its first callback. It is not const because it keeps the
    // view text and its generation in the two members below; while the generation stays the same,
    // that text can be used again and need not be rebuilt.
    glimmerkey::processor::state::SavedStateWatcher::Summary summariseSavedState();
    /** The mixer's saved settings and which plug-ins are hosted, as text (message thread). */
    juce::String summariseHostedParts();
    /** Applies a parsed state on the message thread (at once when called there); a document whose
        root is not a state root applies nothing. */
    /** Applies a parsed state on the message thread; `restored` (a host's bytes, when it restored
        them) is what a save returns until the message thread has applied it. */
    void applyParsedState (std::unique_ptr<juce::XmlElement> root, std::shared_ptr<NoteList> notes,
                           const juce::MemoryBlock* restored = nullptr);

    // Created on the first request and ended first: its workers are joined before any part goes.
    std::unique_ptr<glimmerkey::hosting::PluginScanner> scanner;

    // The values every part reads: whole values, written by the window or the state reader.
    glimmerkey::processor::ProcessorSettings settings;
    // Settings and transport stand above the parts because the initialisers below take references
    // to them: the rack gets the settings, and the renderer gets both. Declared up here, they are
    // also destroyed after every part that refers to them.
    glimmerkey::processor::TransportState transport;

    // The parts, in the order they are built (and the reverse of their destruction).
    glimmerkey::processor::SketchDocument sketch { this };
    glimmerkey::processor::FeedsAndMonitors feeds;
    std::atomic<bool> firstVoiceWindowTaken { false };
    glimmerkey::processor::VoiceTuneChoice voiceTuneChoice;
    juce::Rectangle<int> voiceWindowBounds;
    // The rack receives the processor while it is still being constructed. It may keep the
    // reference, but its constructor must not reach for members declared further down, such as the
    // ports or the renderer, because those do not exist yet.
    glimmerkey::processor::InstrumentRack instruments { *this, settings };
    // Has to stay above recordedNotes, whose initialiser already calls into the recorder held
    // here.
    glimmerkey::processor::MidiPorts ports;
    // The lock the message thread holds while preparing or releasing; the audio thread only
    // ever try-locks it and outputs a silent block when it is busy.
    juce::CriticalSection processorLock;
    StateHostCalls stateHost { *this };
    glimmerkey::processor::state::PendingRestore pendingRestore;
    // Closed first as the processor ends: a kept-sketch snapshot being written elsewhere reads its parts.
    std::shared_ptr<glimmerkey::processor::standalone::SnapshotGate> snapshotGate =
        std::make_shared<glimmerkey::processor::standalone::SnapshotGate>();
    // The inner braces build a single argument that bundles the references, so the order has to
    // match the fields of that type. The renderer goes on using these parts in each block, so it
    // stays below all of them: it is then built last of the group and destroyed first. A new part
    // that the renderer needs has to be declared above this line too.
    glimmerkey::processor::BlockRenderer renderer { { *this, settings, transport, sketch, ports, instruments, feeds,
                                                      processorLock } };
    // This initialiser calls methods on the ports and the sketch, so both must be fully built by
    // now; moving the line above either of them would call into an object that has not been
    // constructed.
    glimmerkey::processor::RecordedNoteDrain recordedNotes { ports.recorder().getHandoff(), sketch.mainSequence(),
                                                             sketch.arrangement() };
    // It reads every part above while it lives.
    // The arrangement's change count at the last announcement or restore (message thread).
    std::uint64_t announcedArrangementChanges = 0;
    // The window's values as the last summary wrote them, and the generation they were read at
    // (message thread): the window stores them on every tick, nearly always unchanged.
    juce::String summarisedViewText;
    // Empty until the first summary has been made. A plain number starting at 0 could match a real
    // generation, and the first summary would then take the empty text for an up-to-date one.
    std::optional<std::uint64_t> summarisedViewGeneration;
    // The first callback produces the summary that the watcher works from, the second passes a
    // change on to the host. The non-parameter flag tells the host that the project differs
    // although no parameter moved, which lets it mark the project as unsaved. Both callbacks
    // capture this processor and use the members above, so the watcher has to be declared after
    // them and is stopped before they go.
    glimmerkey::processor::state::SavedStateWatcher savedStateWatcher {
        [this] { return summariseSavedState(); },
        [this] { updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true)); }
    };
    // Ended before the hosting parts: its probe thread is stopped and joined and its hidden copy
    // freed while the instrument's library is still loaded.
    glimmerkey::processor::MpeCheck mpeChecker;
    // Last: its timer runs the steps above, so it stops before any of them is destroyed.
    glimmerkey::processor::MessageThreadHandoffs handoffDriver;

    // Copying is ruled out because the parts hold references to this very object and to each
    // other; the parts of a copy would still work on the original.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessor)
};
