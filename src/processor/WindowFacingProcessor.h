#pragma once

#include "model/NoteData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace juce
{
class AudioProcessor;
}

class SynthHost;
class FxChain;
class MidiGeneratorSlot;
class BuiltInSynth;
class BuiltInSampler;
class SoundFontPlayer;

namespace glimmerkey::hosting
{
class PluginScanner;
}

namespace glimmerkey::voice
{
class InputRecorder;
class VoiceBus;
class VoiceCalibrator;
class VoiceEngine;
class VoiceRouteSettings;
} // namespace glimmerkey::voice

namespace glimmerkey::spectral
{
class ScanLayerSet;
}

namespace glimmerkey::model
{
class Arrangement;
class NoteSequence;
} // namespace glimmerkey::model

namespace glimmerkey::processor
{
class BlockProbe;
class BlockTimeline;
class ExternalMidiInput;
class GlimmerkeyPlayHead;
class HostTransportReader;
class InputLearn;
class InstanceLinks;
class LiveRecordDisplay;
class LockNotePitch;
class MessageThreadHandoffs;
class Metronome;
class MidiBridgeOut;
class MidiRecorder;
class OneShotPlayer;
class OscilloscopeFeed;
class OutputMonitors;
class PlaybackEngine;
class ProcessorParameters;
class ProcessorRings;
class RecordedNoteDrain;
class RecorderFeed;
class TestTone;
class TransportState;
class TriggerPlayback;
class TriggerPublisher;
struct LocalPlayback;
struct MpeCheckResult;
struct PreviewState;
struct ProcessorSettings;

namespace state
{
struct ProcessorStateStore;
class ViewStateMirror;
} // namespace state

/** What the window (the editor, the roll, the views, the companion windows and the dialogs)
    sees of the processor. The window holds this, never the processor's own class, so a view can be
    added or tested without the processor's header and without a host.

    Every call is for the message thread unless its part says otherwise; the parts returned live as
    long as the processor. Values the audio thread writes are atomics inside those parts and are read
    without a lock; the saved-document values are edited under the state store's document lock. */
class WindowFacingProcessor
{
public:
    using NoteList = std::vector<model::NoteData>;

    virtual ~WindowFacingProcessor() = default;

    //==============================================================================
    // The plug-in object and its host
    /** The framework object: its wrapper type, name, active editor and bus layout. */
    virtual juce::AudioProcessor& audioProcessor() noexcept = 0;
    virtual bool isStandalone() const = 0;
    virtual bool hostIsBitwig() const = 0;
    /** The lock prepare and release hold; an offline render holds it for the whole render. */
    virtual juce::CriticalSection& renderLock() noexcept = 0;

    //==============================================================================
    // The sketch
    virtual model::NoteSequence& getMainSequence() noexcept = 0;
    virtual model::NoteSequence& getPreviewSequence() noexcept = 0;
    virtual model::NoteSequence& getMergeSequence() noexcept = 0;
    virtual model::NoteSequence& getPlaylistSequence() noexcept = 0;
    virtual model::NoteSequence& getScratchSequence() noexcept = 0;
    virtual model::Arrangement& arrangement() noexcept = 0;
    /** Makes sure exactly one pattern plays the main sequence. */
    virtual void ensureArrangement() = 0;
    /** The playlist was edited: from now on the arrangement plays, re-flattened at once, and the
        host hears that the project changed. */
    virtual void updatePlaylistPlayback() = 0;

    /** The saved document: identity, lists the window edits, restore flags and its document lock. */
    virtual state::ProcessorStateStore& stateStore() noexcept = 0;
    /** The window's own saved values (zoom, tools, panel sizes...), kept with the sketch. */
    virtual state::ViewStateMirror& viewState() noexcept = 0;
    /** The whole saved state, as a host would get it (sketch files and templates are these bytes). */
    virtual void saveState (juce::MemoryBlock& destination) = 0;
    /** Restores a saved state as a host would (the host hears that its project changed). */
    virtual void restoreState (const void* data, int sizeInBytes) = 0;
    /** Any thread: an edit changed what the host would save, where the processor cannot see it
        (the window's own lists, the playlist, the view values). The host hears of it once, soon,
        on the message thread; notes, lanes, states, root values and mappings are seen without it. */
    virtual void markStateChanged() noexcept {}
    /** Opens a sketch file's state block as the open-sketch dialog chose. */
    virtual void applySketchState (const void* data, int sizeInBytes, bool includeNotes, bool includeSynth,
                                   bool addToRoll, bool keepLook) = 0;
    /** Sketch-file saves call these around saveState, so the file carries the revision it creates. */
    virtual void beginSketchRevision (const juce::String& kind) = 0;
    virtual void endSketchRevision (bool succeeded) = 0;
    /** The instrument was switched: a restored "HostedPlugin" element kept as a placeholder is no
        longer saved. */
    virtual void dropKeptHostedElement() = 0;

    /** Trigger cues and modulation routes (edit, then publishTriggerState), and cue learn. */
    virtual TriggerPublisher& triggers() noexcept = 0;
    virtual void publishTriggerState() = 0;
    /** Played keys starting cues: slots and held keys, read by the roll and the dialogs. */
    virtual TriggerPlayback& triggerPlayback() noexcept = 0;
    /** Following other instances' notes. */
    virtual InstanceLinks& instanceLinks() noexcept = 0;

    /** Installed by the editor: a sketch-state switch is refused while it returns true; cleared with {}. */
    virtual void setStateSwitchBlocker (std::function<bool()> blocker) = 0;
    /** The number of soloed notes for playback; `markChanged` asks the engine to resynchronise. */
    virtual void setSoloCount (int count, bool markChanged) = 0;
    virtual int getSoloCount() const noexcept = 0;

    //==============================================================================
    // Settings, transport and parameters
    /** The switches and values the block reads every block (output mode, tempo, record arm...). */
    virtual ProcessorSettings& processorSettings() noexcept = 0;
    /** Time signature, playback range and cycle region. */
    virtual TransportState& transportState() noexcept = 0;
    virtual const HostTransportReader& hostTransport() const noexcept = 0;
    virtual const BlockTimeline& timeline() const noexcept = 0;
    virtual GlimmerkeyPlayHead& playHead() noexcept = 0;
    /** The bend range in use by the output mode. */
    virtual int pitchBendRange() const noexcept = 0;
    virtual std::pair<int, int> timeSignature() const noexcept = 0;
    /** The macro parameters and their mappings. */
    virtual ProcessorParameters& parameters() noexcept = 0;

    //==============================================================================
    // Preview, audition and the processor's own play head
    virtual LocalPlayback& localPlayback() noexcept = 0;
    virtual PreviewState& previewState() noexcept = 0;
    virtual bool startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner) = 0;
    /** Owner -1 stops any preview; see GlimmerkeyAudioProcessor::stopPreview for the answer. */
    virtual int stopPreview (int owner) = 0;
    virtual void endPreview() = 0;
    virtual void toggleLocalPlayback (double beat) = 0;
    /** Pending notes of an open generator dialog, merged with the sketch for audition. */
    virtual void setPendingNotes (const NoteList& notes) = 0;
    virtual void refreshPendingMerge() = 0;
    virtual void clearPendingNotes() = 0;
    virtual bool isPendingMergeActive() const noexcept = 0;
    virtual void requestPanic() noexcept = 0;
    virtual void requestStop() noexcept = 0;

    //==============================================================================
    // Hand-offs between the window and the audio thread
    /** MIDI from the window, added to the output after the engine; false when dropped. */
    virtual bool postEditorMidi (const juce::MidiMessage& message) = 0;
    /** Like postEditorMidi, stamped so the block can measure the input latency. */
    virtual bool postTimedMidi (const juce::MidiMessage& message) = 0;
    /** The roll's live input: note-ons and note-offs that count as incoming MIDI. */
    virtual bool postLiveInput (const juce::MidiMessage& message) = 0;
    /** Recorded notes and captured controllers, which the editor's timer takes. */
    virtual ProcessorRings& processorRings() noexcept = 0;
    /** The message-thread consumers of the audio thread's hand-offs, run in one order: by the
        processor's own timer, or by the window's timer while a window is attached. */
    virtual MessageThreadHandoffs& handoffs() noexcept = 0;
    /** Recorded notes into the sketch; an open window adds its hooks (note design, toasts). */
    virtual RecordedNoteDrain& recordedNoteDrain() noexcept = 0;
    virtual MidiRecorder& midiRecorder() noexcept = 0;
    /** The learned key and the last moved controller. */
    virtual InputLearn& inputLearn() noexcept = 0;
    virtual const LiveRecordDisplay& liveRecordDisplay() const noexcept = 0;
    virtual const OscilloscopeFeed& oscilloscopeFeed() const noexcept = 0;
    virtual const LockNotePitch& lockNotePitch() const noexcept = 0;
    virtual const OutputMonitors& monitors() const noexcept = 0;
    virtual const RecorderFeed& recorderFeed() const noexcept = 0;
    /** Its bend range and sounding voice count. */
    virtual const PlaybackEngine& playbackEngine() noexcept = 0;
    virtual Metronome& metronome() noexcept = 0;
    virtual OneShotPlayer& oneShots() noexcept = 0;
    virtual TestTone& testTone() noexcept = 0;

    /** Figures the status bar and the performance report read; written by the audio thread. */
    struct Diagnostics
    {
        const std::atomic<uint64_t>& blockCallCount;
        const std::atomic<uint32_t>& lastAudioBlockMs;
        const std::atomic<uint32_t>& lastHostNoteMs;
        const std::atomic<bool>& bypassed;
        const std::atomic<float>& inputLatencyMs;
        const std::atomic<float>& enginePeakMs;
        const std::atomic<float>& fxPeakMs;
        const std::atomic<float>& synthPeakMs;
    };
    virtual Diagnostics diagnostics() const noexcept = 0;
    /** Zeroes the decaying peaks of Diagnostics (the audio thread confirms it at its next block). */
    virtual void resetAudioPeaks() noexcept = 0;
    /** Block times and clicks while "probeEnabled" is set; the trace takes its seconds from it. */
    virtual BlockProbe& timingProbe() noexcept = 0;

    //==============================================================================
    // MIDI ports
    /** Opens or closes a hardware MIDI input; false when the port does not exist. */
    virtual bool setMidiInputEnabled (const juce::String& identifier, bool enable) = 0;
    /** Chooses the hardware output port (empty: none); false when the port does not exist. */
    virtual bool setMidiOutputDevice (const juce::String& identifier) = 0;
    virtual ExternalMidiInput& externalMidiInput() noexcept = 0;
    virtual MidiBridgeOut& midiBridge() noexcept = 0;

    //==============================================================================
    // The instrument rack
    /** 0 the hosted instrument, 1 the built-in synthesiser, 2 the sampler, 3 the SoundFont player. */
    virtual int instrumentMode() const noexcept = 0;
    virtual void setInstrumentMode (int mode) noexcept = 0;
    virtual SynthHost& synthHost() noexcept = 0;
    /** The plug-in scanner, created on the first call (message thread). */
    virtual glimmerkey::hosting::PluginScanner& pluginScanner() = 0;
    virtual FxChain& fxChain() noexcept = 0;
    virtual MidiGeneratorSlot& midiGeneratorSlot() noexcept = 0;
    virtual BuiltInSynth& builtInSynth() noexcept = 0;
    virtual BuiltInSampler& builtInSampler() noexcept = 0;
    virtual SoundFontPlayer& soundFontPlayer() noexcept = 0;
    /** Offline renders (under renderLock): a block through the built-in instrument of `mode`. */
    virtual void renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) = 0;
    /** The notes an export or an offline render holds: what plays (the main sequence, the bound
        pattern's notes, or the flattened playlist). */
    virtual void collectPlaybackNotes (NoteList& out) = 0;
    /** Offline renders (under renderLock, while exportRendering keeps the audio thread out): the CC
        lanes of the sequence that plays, for one span, as a block would send them. */
    virtual void emitRenderCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept = 0;
    /** Every CC lane sends its value again at the next block or render (under renderLock). */
    virtual void forgetCCLaneOutput() noexcept = 0;
    /** The spectrogram scan layers (at most 8). */
    virtual glimmerkey::spectral::ScanLayerSet& scanLayers() noexcept = 0;
    /** Sums the effects' latency (waiting for their lock) and reports the total to the host. */
    virtual void refreshLatency() = 0;
    /** The editor's timer: reports the latency when it changed, without waiting for a lock. */
    virtual void updateReportedLatency() = 0;
    /** Checks the hosted instrument's MPE behaviour on a hidden copy of it; false (and nothing
        happens) without an instrument or while a check runs. `done` runs on the message thread,
        unless the processor is destroyed first. */
    virtual bool startMpeCheck (std::function<void (const MpeCheckResult&)> done) = 0;
    /** CLAP note expressions go out only when this is on and the host is Bitwig Studio. */
    virtual void updateNoteExpressionOutput (bool settingOn) = 0;

    //==============================================================================
    // Voice input
    virtual voice::InputRecorder& inputRecorder() noexcept = 0;
    virtual voice::VoiceBus& voiceBus() noexcept = 0;
    /** The live voice-to-MIDI engine and the singer's calibration, which the recorder's frames drive. */
    virtual voice::VoiceEngine& voiceEngine() noexcept = 0;
    virtual voice::VoiceCalibrator& voiceCalibrator() noexcept = 0;
    virtual voice::VoiceRouteSettings& voiceRouteSettings() noexcept = 0;
    /** Selects voice bus A..H (clamped). */
    virtual void setVoiceBusIndex (int index) = 0;
};
} // namespace glimmerkey::processor
