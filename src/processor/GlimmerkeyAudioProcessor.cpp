#include "processor/GlimmerkeyAudioProcessor.h"

#include "hosting/MessageThreadAccess.h"
#include "hosting/scanner/PluginScanner.h"

#include "processor/DefaultUiScale.h"
#include "processor/engine/EngineTraceLog.h"
#include "model/EditTransaction.h"
#include "processor/instances/InstanceRegistry.h"
#include "processor/OutputMonitors.h"
#include "processor/ProcessorParameters.h"
#include "hosting/MappableParameter.h"

#include "model/MpeRecordLogSwitch.h"

#include "platform/MtsEspLibrary.h"
#include "prefs/Preferences.h"
#include "spectral/ScanRenderFiles.h"

#include <chrono>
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
    const auto screens = processor::DefaultUiScale::readDisplays();
    processor::DefaultUiScale::apply (prefs, runsStandalone(), screens.displays, screens.pointer);
    settings.midiOutputEnabled.exchange (true);
    settings.internalAudioEnabled.exchange (false);

    if (runsStandalone())
    {
        // Once per process (a no-op where the framework cannot raise it).
        static std::once_flag raised;
        std::call_once (raised, [] { juce::Process::setPriority (juce::Process::HighPriority); });
    }

    setClapNoteExpressionsPreference (prefs.clapNoteExpressions);
    platform::MtsEspLibrary::instance(); // the MTS-ESP library is looked for once, as the plug-in loads

    ensureArrangement(); // a new sketch plays from a one-pattern playlist, as a restored one does
    // Scan renders left by an earlier session that ended without removing its layers.
    spectral::removeOldScanRenders (spectral::scanRenderFolder(), juce::Time::getCurrentTime());

    auto& registry = processor::InstanceRegistry::instance();
    auto& links = sketch.links();
    registry.registerInstance (this, [&links] { return links.notesForLinks(); },
                               [this] { return sketch.mainSequence().version(); });
    // Another instance editing this one's notes through a link hands them over here.
    registry.setNotesReplacer (this, [this] (const std::vector<glimmerkey::model::NoteData>& notes) {
        auto& main = sketch.mainSequence();
        const glimmerkey::model::EditTransaction edit (main);
        main.setNotesWithNewIds (notes);
    });
    registry.addRemovalCallback (this, [&links] (processor::InstanceRegistry::Instance removed) {
        links.onInstanceRemoved (removed);
    });

    installInstrumentHooks();
    buildHandoffSteps();
    handoffDriver.start();
    announcedArrangementChanges = sketch.arrangement().changeCount(); // the empty arrangement is no edit
    savedStateWatcher.start();
}

void GlimmerkeyAudioProcessor::buildHandoffSteps()
{
    handoffDriver.add ("cueLearnAndReclaim", [this] { sketch.triggers().applyPendingCueLearn(); });
    handoffDriver.add ("pendingMerge", [this] { renderer.refreshPendingMerge(); });
    handoffDriver.add ("recordedNotes", [this] { recordedNotes.run(); });
    handoffDriver.add ("reportedLatency", [this] { instruments.updateReportedLatency(); });
    handoffDriver.add ("mpeRecordLog", [places = model::MpeRecordLogPlaces::standard()] {
        model::MpeRecordLogSwitch::pollMpeRecordMarkers (processor::EngineTraceLog::instance(), places);
    });
    // The block only raises flags for these: the state switch and the playlist feed run here,
    // window or not.
    handoffDriver.add ("stateSwitch", [this] { handleStateSwitch(); });
    handoffDriver.add ("playlistFeed", [this] { updatePlaybackFeed(); });
}

void GlimmerkeyAudioProcessor::installInstrumentHooks()
{
    processor::InstanceLinks::InstrumentHooks hooks;
    hooks.setInstrumentMode = [this] (int mode) { instruments.setInstrumentMode (mode); };
    hooks.unloadHostedInstrument = [this] { instruments.synthHost().unload(); };
    hooks.restoreHostedInstrument = [this] (const juce::XmlElement& state) { instruments.synthHost().restoreState (state); };
    hooks.unmapMacro = [this] (int macro) { instruments.parameters().clearParameterMapping (macro); };
    hooks.mapMacro = [this] (int macro, int target, const juce::String& name, int kind) {
        instruments.parameters().assignParameterMapping (macro, target, name, kind);
    };
    hooks.readOwnSetUp = [this] { return ownSynthSetUp(); };
    sketch.links().setInstrumentHooks (std::move (hooks));
    // Another instance swapping to this one's instrument reads it here (message thread).
    processor::InstanceRegistry::instance().setSynthSetUpReader (this, [this] { return ownSynthSetUp(); });
}

glimmerkey::processor::InstanceRegistry::SynthSetUp GlimmerkeyAudioProcessor::ownSynthSetUp()
{
    processor::InstanceRegistry::SynthSetUp setUp;
    setUp.instrumentMode = instruments.instrumentMode();
    setUp.hostedState = instruments.synthHost().saveState();
    for (int i = 0; i < processor::ProcessorParameters::numMacros; ++i)
    {
        processor::InstanceRegistry::MacroMapping m;
        if (const auto* macro = instruments.parameters().macro (i); macro != nullptr && macro->getTarget() != -1)
        {
            const auto mapping = macro->getMapping();
            m = { mapping.target, macro->getMappedName(), mapping.kind };
        }
        setUp.mappings.push_back (m);
    }
    setUp.synthSource = sketch.links().getSynthSource();
    return setUp;
}

void GlimmerkeyAudioProcessor::updatePlaybackFeed()
{
    auto& feed = sketch.playbackFeed();
    feed.setPlaylistPlaybackOn (settings.playlistPlayback.load());
    feed.updatePlaylistPlayback();
}

glimmerkey::hosting::PluginScanner& GlimmerkeyAudioProcessor::pluginScanner()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (scanner == nullptr)
        scanner = std::make_unique<glimmerkey::hosting::PluginScanner> (glimmerkey::prefs::Preferences::instance());
    return *scanner;
}

glimmerkey::hosting::PluginScannerControls& GlimmerkeyAudioProcessor::pluginScannerControls()
{
    return pluginScanner();
}

bool GlimmerkeyAudioProcessor::startMpeCheck (glimmerkey::processor::MpeCheck::Completion done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (mpeChecker.isRunning())
        return false;
    auto [description, state] = synthHost().loadedPluginSnapshot();
    if (description.name.isEmpty())
        return false;
    glimmerkey::processor::MpeCheck::Request request;
    request.description = std::move (description);
    request.state = std::move (state);
    request.sampleRate = getSampleRate() > 0.0 ? getSampleRate() : 48000.0;
    request.sentRange = settings.mpePitchBendRange.load();
    return mpeChecker.start (synthHost().getFormatManager(), std::move (request), std::move (done));
}

void GlimmerkeyAudioProcessor::updatePlaylistPlayback()
{
    // The arrangement plays while the user works in the playlist's timeline; otherwise the
    // pattern the roll shows does (or the sketch itself).
    const bool on = settings.playlistMode.load() == 1 && settings.playlistFocus.load();
    const bool switched = settings.playlistPlayback.exchange (on) != on;
    // The arrangement's changed flag is the playback feed's, and stays set while nothing plays
    // the arrangement: the count tells a new edit from one already announced, so an untouched
    // sketch is not announced (and kept again by the app) on every tick of the window.
    const auto arrangementChanges = sketch.arrangement().changeCount();
    const bool edited = arrangementChanges != announcedArrangementChanges;
    announcedArrangementChanges = arrangementChanges;
    updatePlaybackFeed();
    if (switched || edited)
        markStateChanged();
}

GlimmerkeyAudioProcessor::~GlimmerkeyAudioProcessor()
{
    // A kept-sketch write under way on the app's keeper thread finishes first; none starts after.
    snapshotGate->close();
    // The other instances hear of it first, while this one is still whole.
    processor::InstanceRegistry::instance().unregisterInstance (this);
    scanner.reset();
    mpeChecker.stop();
    handoffDriver.stop();
    savedStateWatcher.stop();

    suspendProcessing (true);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    // A host may destroy the processor on a thread of its own: the hosted plug-ins are then handed
    // to the message thread (hosting::PluginDisposal) rather than destroyed here.
    instruments.shutDown();

    // A frame callback may drive the voice engine and calibrator: it goes before they do.
    feeds.inputRecorder().setFrameCallback ({});
    feeds.inputRecorder().stopForRestart();
    feeds.voiceBus().close();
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

bool GlimmerkeyAudioProcessor::hostsPlugins() noexcept
{
    return instruments.synthHost().isLoaded() || instruments.fxChain().anyPlugin() || instruments.midiGenerator().isLoaded();
}

void GlimmerkeyAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A host that restores a project from its own thread and plays at once (an offline render does
    // both within a millisecond) expects the restored sketch from the first block, but the restore
    // is applied on the message thread: preparing waits for it a bounded time, holding no lock, so
    // a message thread that is busy or waits for this one delays the start at most that long.
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        messageManager != nullptr && ! messageManager->isThisTheMessageThread())
        pendingRestore.waitUntilApplied (std::chrono::seconds (2));

    // A host may prepare from its own thread while the window starts an audio export, which takes
    // the processor lock on the message thread: the lock and the message thread that the hosted
    // plug-ins' preparation needs are taken so that neither is waited for while holding the other.
    glimmerkey::hosting::runWithMessageThreadAndLock (processorLock, [this] { return hostsPlugins(); },
                                          [&] { prepareHeld (sampleRate, samplesPerBlock); });
}

void GlimmerkeyAudioProcessor::prepareHeld (double sampleRate, int samplesPerBlock)
{
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    requestClapOutputReset();
    const int blockSize = juce::jmax (1, samplesPerBlock);
    renderer.prepareEngine (rate, blockSize);
    instruments.playHead().sampleRate = rate;

    // The stand-alone app feeds the recorder too (its device input, or a file on the silent clock).
    feeds.recorderFeed().prepare (blockSize);
    if (! runsStandalone())
    {
        auto& recorder = feeds.inputRecorder();
        if (! feeds.voiceBus().isOpen())
            feeds.voiceBus().open (settings.voiceBus.load());
        recorder.start (rate, true);
        if (std::abs (rate - recorder.sampleRate()) >= 1.0 && recorder.isArmed())
        {
            const bool analysis = recorder.isAnalysisEnabled();
            recorder.stopForRestart();
            recorder.start (rate, analysis);
        }
    }

    feeds.metronome().synthesiseClicks (rate);
    auto& hostedSynth = instruments.synthHost();
    hostedSynth.prepareToPlay (rate, blockSize);
    hostedSynth.setPlayHead (&instruments.playHead());
    settings.recordOffsetMs.exchange (prefs::Preferences::instance().recordOffsetMs);
    instruments.fxChain().prepare (rate, blockSize);
    instruments.midiGenerator().prepare (rate, blockSize);
    instruments.builtInSynth().prepare (rate, blockSize);
    instruments.sampler().prepare (rate, blockSize);
    instruments.soundFont().prepare (rate, blockSize);

    renderer.reserveBuffers();
}

void GlimmerkeyAudioProcessor::releaseResources()
{
    glimmerkey::hosting::runWithMessageThreadAndLock (processorLock, [this] { return hostsPlugins(); }, [this] {
        instruments.fxChain().releaseResources();
        instruments.midiGenerator().releaseResources();
        renderer.releaseEngine();
        requestClapOutputReset();
        instruments.synthHost().releaseResources();
    });
}

void GlimmerkeyAudioProcessor::reset()
{
    // The panic path: the engine's voices, held and through keys end and CC120/CC123 go out on
    // every channel, so a voice the engine has already forgotten (a release that followed the
    // reset) still stops.
    renderer.requestPanic();
    requestClapOutputReset();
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

GlimmerkeyAudioProcessor::Diagnostics GlimmerkeyAudioProcessor::diagnostics() const noexcept
{
    const auto& d = feeds.diagnostics();
    return { d.blockCallCount, d.lastAudioBlockMs, d.lastHostNoteMs, d.bypassed, d.inputLatencyMs, d.enginePeakMs, d.fxPeakMs, d.synthPeakMs };
}

//==============================================================================
GlimmerkeyAudioProcessor::SoundingPitches GlimmerkeyAudioProcessor::soundingPitches() const noexcept
{
    const auto& m = feeds.monitors();
    SoundingPitches out;
    out.channels = m.soundingChannelMask.load (std::memory_order_acquire);
    for (std::size_t channel = 0; channel < out.pitch.size(); ++channel)
        if (((out.channels >> channel) & 1u) != 0)
            out.pitch[channel] = m.soundingPitch[channel].load (std::memory_order_relaxed);
    return out;
}

GlimmerkeyAudioProcessor::FeedbackRings GlimmerkeyAudioProcessor::feedbackRings() const noexcept
{
    const auto& m = feeds.monitors();
    const auto written = m.scopeWriteCounter.load (std::memory_order_acquire);
    return { m.scopeVoice.data(), m.scopeOutput.data(), written };
}

void GlimmerkeyAudioProcessor::handleStateSwitch()
{
    // With a window open, its roll consumes the flag and brings itself up to date with the
    // switch; consuming it here would leave the roll showing the old state until playback stops.
    if (getActiveEditor() == nullptr && sketch.takeQueuedStateDue())
        sketch.applyQueuedStateWithoutEditor (false);

    const int n = sketch.takeRequestedState();
    if (n <= 0)
        return;
    if (settings.recordingArmed.load() || sketch.stateSwitchBlocked() || renderer.previewState().active.load()
        || settings.playlistPlayback.load())
        return;
    sketch.queueState (n);
}

void GlimmerkeyAudioProcessor::selectBuiltInSynth()
{
    const bool fromHosted = instruments.instrumentMode() == 0;
    instruments.setInstrumentMode (1);
    if (fromHosted)
        instruments.parameters().refreshParameterMappings();
}

void GlimmerkeyAudioProcessor::setVoiceBusIndex (int index)
{
    index = juce::jlimit (0, 7, index);
    if (index == settings.voiceBus.load() && feeds.voiceBus().isOpen())
        return;
    suspendProcessing (true);
    settings.voiceBus.store (index);
    feeds.voiceBus().open (index);
    suspendProcessing (false);
}

GlimmerkeyAudioProcessor::MacroMapping GlimmerkeyAudioProcessor::macroMapping (int slot) const
{
    const auto* macro = instruments.parameters().macro (slot);
    if (macro == nullptr)
        return {};
    // An effect slot's mix is a binding too: learn and the lanes must not take it for a free macro.
    return { macro->isMapped() || macro->isMixMapping(), macro->getMappedName() };
}

void GlimmerkeyAudioProcessor::setTriggerCues (std::vector<glimmerkey::processor::TriggerCue> cues)
{
    auto& triggers = sketch.triggers();
    const auto lock = triggers.lockLists();
    triggers.cues() = std::move (cues);
}

void GlimmerkeyAudioProcessor::clearTriggerCues()
{
    auto& triggers = sketch.triggers();
    const auto lock = triggers.lockLists();
    triggers.cues().clear();
}

GlimmerkeyAudioProcessor::LearnedController GlimmerkeyAudioProcessor::learnedController() const noexcept
{
    // The count first: a learn that sees it change then reads the move that changed it, or a later one.
    const auto& learn = ports.learn();
    LearnedController learned;
    learned.changeCount = learn.getControllerChangeCount();
    learned.controller = learn.getLastController();
    learned.channel = learn.getLastControllerChannel();
    return learned;
}

std::uint32_t GlimmerkeyAudioProcessor::lastInputMs() const noexcept
{
    return ports.learn().getLastInputMs();
}

juce::String GlimmerkeyAudioProcessor::openMidiOutputId() const
{
    return ports.bridge().isOpen() ? ports.bridge().getOutputId() : juce::String();
}

juce::StringArray GlimmerkeyAudioProcessor::enabledMidiInputIds() const
{
    return ports.externalInput().getEnabledInputIds();
}

GlimmerkeyAudioProcessor::MidiInputActivity GlimmerkeyAudioProcessor::watchedInputActivity (int index) const noexcept
{
    const auto& in = ports.externalInput();
    return { in.getAnyActivityTime (index), in.getChannelActivityTime (index) };
}

bool GlimmerkeyAudioProcessor::midiInputWaitsForHost (std::uint32_t nowMs) const noexcept
{
    // A block that never ran says nothing: the host may not have started processing yet.
    const auto& in = ports.externalInput();
    const auto lastBlock = in.getLastBlockTime();
    return in.isAnyInputOpen() && lastBlock != 0 && in.waitingCount() > 0 && nowMs - lastBlock > 250;
}

void GlimmerkeyAudioProcessor::auditionSample (const juce::AudioBuffer<float>& sample)
{
    // The last buffer is the audition's own, so hearing a sample never replaces a pad's. The
    // block starts it: alone (a second audition cuts the first) and a little under full level.
    auto& shots = feeds.oneShots();
    constexpr int auditionBuffer = glimmerkey::processor::OneShotPlayer::numBuffers - 1;
    shots.setBuffer (auditionBuffer, sample);
    shots.startRequest.store (auditionBuffer);
}

bool GlimmerkeyAudioProcessor::prepareHostedSynthRender (double rate, int block, juce::AudioPlayHead* playHead)
{
    auto& host = instruments.synthHost();
    if (! host.isLoaded())
        return false;
    host.prepareToPlay (rate, block);
    host.setPlayHead (playHead);
    return true;
}

void GlimmerkeyAudioProcessor::prepareSynthRender (double rate, int block, double tempo)
{
    auto& synth = instruments.builtInSynth();
    synth.prepare (rate, block);
    synth.setTempo (tempo);
}

void GlimmerkeyAudioProcessor::setHostedPluginsNonRealtime (bool offline)
{
    if (auto* instance = instruments.synthHost().getHostedInstance())
        instance->setNonRealtime (offline);
    auto& chain = instruments.fxChain();
    for (int i = 0; i < FxChain::numSlots; ++i)
        if (auto* effect = chain.slot (i).plugin.get())
            effect->setNonRealtime (offline);
}

void GlimmerkeyAudioProcessor::prepareSoundFontRender (double rate, int block, int autoBendRange, int monoBendRange, bool monoMode)
{
    auto& player = instruments.soundFont();
    player.prepare (rate, block);
    player.setAutoBendRange (autoBendRange);
    player.setMonoBendRange (monoBendRange, monoMode);
    player.flushForRender();
}

bool GlimmerkeyAudioProcessor::followInstance (LinkedInstance source)
{
    auto& links = sketch.links();
    links.linkTo (source);
    return ! links.takeLinkRefused();
}

bool GlimmerkeyAudioProcessor::playThroughLinkedSynth (LinkedInstance source, const std::function<void()>& beforeSwap)
{
    auto& links = sketch.links();
    links.swapToLinkedSynth (source, beforeSwap);
    return ! links.takeLinkRefused();
}

void GlimmerkeyAudioProcessor::timePlaylistRebuilds (bool on) noexcept
{
    auto& timings = sketch.playlistSequence().publishTimings();
    timings.reset();
    timings.enabled.store (on);
}

GlimmerkeyAudioProcessor::ProbeCounts GlimmerkeyAudioProcessor::probeCounts() const noexcept
{
    const auto& probe = renderer.blockProbe();
    return { probe.timedBlocks(), probe.overTimeBlocks(), probe.clickCount() };
}

int GlimmerkeyAudioProcessor::takeProbeClicks (ProbeClicks& out) noexcept
{
    // A record is complete once the count includes it; one the block adds after the count was
    // read is forgotten with the rest, as the trace keeps one second's clicks apart from the next.
    auto& probe = renderer.blockProbe();
    const int count = juce::jmin (probe.clickRecordCount(), (int) out.size());
    for (int i = 0; i < count; ++i)
        out[(size_t) i] = probe.clickRecord (i);
    probe.clearClickRecords();
    return count;
}

void GlimmerkeyAudioProcessor::restartProbe() noexcept
{
    auto& probe = renderer.blockProbe();
    probe.takeSecond();
    probe.clearClickRecords();
    probe.resetPeaks();
}

//==============================================================================
void GlimmerkeyAudioProcessor::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    ports.handleIncoming (source != nullptr ? source->getIdentifier() : juce::String(), message);
}

bool GlimmerkeyAudioProcessor::setMidiInputEnabled (const juce::String& identifier, bool enable)
{
    return ports.setInputEnabled (identifier, enable, *this);
}
