#include "processor/GlimmerkeyAudioProcessor.h"

#include "model/ArrangementXml.h"
#include "processor/DefaultUiScale.h"
#include "processor/engine/EngineTraceLog.h"

#include "platform/MtsEspLibrary.h"
#include "prefs/Preferences.h"

#include <mutex>
#include <thread>

using namespace glimmerkey;

namespace
{
GlimmerkeyAudioProcessor::EditorFactory& editorFactory()
{
    static GlimmerkeyAudioProcessor::EditorFactory factory;
    return factory;
}

bool runsStandalone()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}
} // namespace

void GlimmerkeyAudioProcessor::setEditorFactory (EditorFactory factory)
{
    editorFactory() = std::move (factory);
}

juce::AudioProcessor::BusesProperties GlimmerkeyAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Voice Sidechain", juce::AudioChannelSet::stereo(), false);
}

GlimmerkeyAudioProcessor::GlimmerkeyAudioProcessor() : juce::AudioProcessor (makeBuses())
{
    auto& prefs = prefs::Preferences::instance();
    processor::DefaultUiScale::apply (prefs, runsStandalone(), processor::DefaultUiScale::currentDisplays(),
                                      processor::DefaultUiScale::currentPointer());
    settings.midiOutputEnabled.exchange (true);
    settings.internalAudioEnabled.exchange (false);

    processorParameters = std::make_unique<processor::ProcessorParameters> (*this, hostedSynth, effects, synth,
                                                                            settings.instrumentMode);
    if (runsStandalone())
    {
        // Once per process (a no-op where the framework cannot raise it).
        static std::once_flag raised;
        std::call_once (raised, [] { juce::Process::setPriority (juce::Process::HighPriority); });
    }
    effects.setOutputSettings (&settings.midiOutputMode, &settings.multiChannelOut);

    setClapNoteExpressionsPreference (prefs.clapNoteExpressions);
    platform::MtsEspLibrary::instance(); // the MTS-ESP library is looked for once, as the plug-in loads

    // Message-thread buffers reserved up front: the block path never grows them.
    cuePlayback.prepare(); // the trigger reset: slots and held keys
    for (auto* buffer : { &hostMidi, &engineMidi, &fxMidi, &scratchMidi })
        buffer->ensureSize (65536);
    instrumentResetMidi.ensureSize (2048);

    noteRecorder.setTraceSink (&recorderTrace);
    ensureArrangement(); // a new sketch plays from a one-pattern playlist, as a restored one does

    auto& registry = processor::InstanceRegistry::instance();
    registry.registerInstance (this, [this] { return links.notesForLinks(); }, [this] { return mainSequence.version(); });
    registry.addRemovalCallback (this, [this] (processor::InstanceRegistry::Instance removed) {
        links.onInstanceRemoved (removed);
    });
}

GlimmerkeyAudioProcessor::~GlimmerkeyAudioProcessor()
{
    // The other instances hear of it first, while this one is still whole.
    processor::InstanceRegistry::instance().unregisterInstance (this);

    suspendProcessing (true);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    processorParameters->clearChangeCallbacks();

    ++hostedSynth.loadGeneration;
    hostedSynth.removePlugin();
    hostedSynth.waitForAudioThread (500);
    hostedSynth.releaseGraph();
    stateSwitchAsync.cancelPendingUpdate();
}

const juce::String GlimmerkeyAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

bool GlimmerkeyAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    for (const auto& in : layouts.inputBuses)
        if (! in.isDisabled() && in != juce::AudioChannelSet::stereo() && in != juce::AudioChannelSet::mono())
            return false;
    return true;
}

bool GlimmerkeyAudioProcessor::isHostBitwig()
{
    static const bool bitwig = juce::PluginHostType().isBitwigStudio();
    return bitwig;
}

void GlimmerkeyAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::ScopedLock lock (processorLock);

    currentSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    requestClapOutputReset();
    currentBlockSize = juce::jmax (1, samplesPerBlock);
    engine.prepare (32768);
    ownPlayHead.sampleRate = currentSampleRate;

    if (! runsStandalone())
    {
        if (! voiceBusReader.isOpen())
            voiceBusReader.open (settings.voiceBus.load());
        feed.prepare (currentBlockSize);
        const double previousRate = recorder.analysisRate;
        recorder.prepare (currentSampleRate, false);
        if (std::abs (currentSampleRate - previousRate) >= 1.0)
        {
            if (recorder.analysisRunning.load())
            {
                recorder.stopAnalysis (500);
                recorder.prepare (currentSampleRate, false);
            }
            recorder.analysisRate = currentSampleRate;
        }
    }

    clicks.synthesiseClicks (currentSampleRate);
    hostedSynth.prepareToPlay (currentSampleRate, currentBlockSize);
    hostedSynth.setPlayHead (&ownPlayHead);
    settings.recordOffsetMs.exchange (prefs::Preferences::instance().recordOffsetMs);
    effects.prepare (currentSampleRate, currentBlockSize);
    midiGenerator.prepare (currentSampleRate, currentBlockSize);
    synth.prepare (currentSampleRate, currentBlockSize);
    sampler.prepare (currentSampleRate, currentBlockSize);
    soundFont.prepare (currentSampleRate, currentBlockSize);

    cuePlayback.prepare(); // the trigger reset: slots and held keys
    for (auto* buffer : { &hostMidi, &engineMidi, &fxMidi, &scratchMidi })
        buffer->ensureSize (65536);
    instrumentResetMidi.ensureSize (2048);
}

void GlimmerkeyAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (processorLock);
    effects.release();
    midiGenerator.release();
    engine.resetVoices();
    requestClapOutputReset();
    hostedSynth.waitForAudioThread (500);
    hostedSynth.releaseGraph();
}

juce::AudioProcessorEditor* GlimmerkeyAudioProcessor::createEditor()
{
    if (auto& factory = editorFactory())
        return factory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

ClapBlockSettings GlimmerkeyAudioProcessor::clapBlockSettings() const noexcept
{
    ClapBlockSettings s;
    s.mpeBendRange = settings.mpePitchBendRange.load();
    s.managerBendRange = settings.mpeManagerBendRange.load();
    s.monoBendRange = settings.monoBendRange.load();
    s.outputMode = settings.midiOutputMode.load();
    s.multiChannel = settings.multiChannelOut.load();
    return s;
}

void GlimmerkeyAudioProcessor::ensureArrangement()
{
    // The patterns share the main sequence without owning it: the processor outlives them.
    const std::shared_ptr<NoteSequence> main (std::shared_ptr<NoteSequence>(), &mainSequence);
    model::ensureArrangement (playlist, main);
}

GlimmerkeyAudioProcessor::Diagnostics GlimmerkeyAudioProcessor::diagnostics() const noexcept
{
    return { blockCallCount, lastAudioBlockMs, lastHostNoteMs, bypassed, inputLatencyMs, enginePeakMs, fxPeakMs };
}

//==============================================================================
int GlimmerkeyAudioProcessor::pitchBendRange() const noexcept
{
    return processor::TransportState::pitchBendRange (settings.mpePitchBendRange.load(), settings.monoBendRange.load(),
                                                      settings.midiOutputMode.load(), settings.bendRangeOverride.load());
}

void GlimmerkeyAudioProcessor::setSoloCount (int count, bool markChanged)
{
    soloCount.store (count);
    engine.setSoloCount (count);
    if (markChanged)
        engine.requestResync();
}

void GlimmerkeyAudioProcessor::clearPendingStateNotes()
{
    pendingStateNotesForAudio.store (nullptr);
    pendingStateNotesKeepAlive.reset();
}

void GlimmerkeyAudioProcessor::handleStateSwitch()
{
    if (applyQueuedPending.exchange (false))
    {
        const bool editorOpen = getActiveEditor() != nullptr;
        if (! editorOpen && applyQueuedWithoutEditor.exchange (false))
            mainSequence.applyQueuedState();
    }

    const int n = requestedState.exchange (0);
    if (n <= 0)
        return;
    if (settings.recordingArmed.load() || (stateSwitchBlocker && stateSwitchBlocker()) || preview.active.load()
        || settings.playlistPlayback.load())
        return;

    const auto states = mainSequence.getStates();
    if (states == nullptr || (int) states->size() < n)
        return;
    const auto& state = (*states)[(size_t) n - 1];
    if (state.id != mainSequence.currentStateId() || mainSequence.pendingStateId() != 0)
    {
        pendingStateNotesKeepAlive = state.notes;
        pendingStateNotesForAudio.store (state.notes.get());
        mainSequence.queueState (state.id);
    }
}

//==============================================================================
bool GlimmerkeyAudioProcessor::startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop,
                                             int owner)
{
    hostPlayingForPreview.store (hostReader.hostPlaying.load());
    return notePreview.startPreview (notes, startBeat, lengthBeats, loop, owner);
}

int GlimmerkeyAudioProcessor::stopPreview (int owner)
{
    return notePreview.stopPreview (owner);
}

void GlimmerkeyAudioProcessor::endPreview()
{
    notePreview.endPreview();
}

void GlimmerkeyAudioProcessor::toggleLocalPlayback (double beat)
{
    notePreview.toggleLocalPlayback (beat);
}

void GlimmerkeyAudioProcessor::setPendingNotes (const NoteList& notes)
{
    pendingMerge.setPendingNotes (notes);
}

void GlimmerkeyAudioProcessor::refreshPendingMerge()
{
    pendingMerge.refreshPendingMerge();
}

void GlimmerkeyAudioProcessor::clearPendingNotes()
{
    pendingMerge.clearPendingNotes();
}

//==============================================================================
void GlimmerkeyAudioProcessor::renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    switch (mode)
    {
        case 1:
        {
            const double tempo = ownPlayHead.tempo;
            if (tempo > 1.0 && std::abs (tempo - synth.getTempo()) > 1e-6)
                synth.setTempo (tempo);
            synth.renderBlock (audio, midi);
            break;
        }
        case 2: sampler.renderBlock (audio, midi); break;
        case 3: soundFont.renderBlock (audio, midi); break;
        default: break;
    }
}

void GlimmerkeyAudioProcessor::renderSelectedInstrument (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    renderInstrument (lastInstrumentMode, audio, midi);
}

void GlimmerkeyAudioProcessor::setVoiceBusIndex (int index)
{
    index = juce::jlimit (0, 7, index);
    if (index == settings.voiceBus.load() && voiceBusReader.isOpen())
        return;
    suspendProcessing (true);
    settings.voiceBus.store (index);
    voiceBusReader.open (index);
    suspendProcessing (false);
}

void GlimmerkeyAudioProcessor::refreshLatency()
{
    effects.lockSlots();
    summedEffectLatency = effects.summedLatency();
    effects.unlockSlots();
    updateReportedLatency();
}

void GlimmerkeyAudioProcessor::updateReportedLatency()
{
    if (effects.tryLockSlots())
    {
        summedEffectLatency = effects.summedLatency();
        effects.unlockSlots();
    }
    int total = summedEffectLatency;
    if (settings.internalAudioEnabled.load() && hostedSynth.isLoaded())
        if (auto* plugin = hostedSynth.getPlugin())
            total += plugin->getLatencySamples();
    if (total == lastReportedLatency)
        return;
    lastReportedLatency = total;
    if (total != getLatencySamples())
        setLatencySamples (total);
}

//==============================================================================
void GlimmerkeyAudioProcessor::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    externalInput.handleIncoming (source != nullptr ? source->getIdentifier() : juce::String(), message);
}

bool GlimmerkeyAudioProcessor::setMidiInputEnabled (const juce::String& identifier, bool enable)
{
    return externalInput.setInputEnabled (identifier, enable, *this);
}

bool GlimmerkeyAudioProcessor::setMidiOutputDevice (const juce::String& identifier)
{
    return midiBridgeOut.openDevice (identifier);
}

bool GlimmerkeyAudioProcessor::EngineTraceSink::isOn() const noexcept
{
    return processor::EngineTraceLog::instance().isEnabled();
}

void GlimmerkeyAudioProcessor::EngineTraceSink::write (const char* line) noexcept
{
    processor::EngineTraceLog::instance().write (line);
}
