#include "editor/voice/VoiceInputSwitch.h"

#include "editor/EditorServices.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/deferred/PostedJob.h"
#include "editor/voice/VoicePresetCommands.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollState.h"
#include "platform/CheckedNumbers.h"
#include "platform/ExternalOpener.h"
#include "platform/PostFromAnyThread.h"
#include "processor/ProcessorSettings.h"
#include "processor/StandaloneAudioDevice.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"
#include "processor/WindowFacingVoice.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/VoiceEngineDriver.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/profile/VoiceProfileService.h"
#include "voice/recorder/VoiceInputControls.h"

#include <algorithm>

namespace glimmerkey::editor
{
/** The floating window; closing it leaves voice input running. */
class VoiceInputSwitch::Window : public juce::DocumentWindow
{
public:
    /** Opens where the last window was left (`kept`, while it still lies on a display), else
        centred over the plug-in's window. */
    Window (VoiceInputSwitch& owner, juce::Component& centreOver, juce::Rectangle<int> kept)
        : juce::DocumentWindow ("Voice / Input Settings", juce::Colour (0xff050508), juce::DocumentWindow::closeButton, true),
          switcher (&owner)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (makePanel(), true);
        setResizable (true, false);
        setResizeLimits (440, 520, 1000, 1600);
        setAlwaysOnTop (true);
        if (isOnADisplay (kept))
            setBounds (kept.withSize (juce::jlimit (440, 1000, kept.getWidth()), juce::jlimit (520, 1600, kept.getHeight())));
        else
            centreAroundComponent (&centreOver, getWidth(), getHeight());
        setVisible (true);
    }

    /** Whether enough of the place lies on a display for its title bar to be grabbed. */
    static bool isOnADisplay (juce::Rectangle<int> place)
    {
        if (place.getWidth() <= 0 || place.getHeight() <= 0)
            return false;
        const auto titleBar = place.withHeight (juce::jmin (place.getHeight(), 30));
        for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
            if (d.userArea.getIntersection (titleBar).getWidth() >= 60)
                return true;
        return false;
    }

    juce::Component* makePanel()
    {
        auto& p = switcher->ctx.processor();
        auto* panel = new views::VoiceSettingsComponent (switcher->panelContext(), &processor::voiceFacet (p).calibrationControls());
        auto* presets = switcher->presets.get();
        // The load rebuilds this panel; the panel posts it after its own handler returned.
        panel->loadVoicePreset = [presets] (const juce::File& file) { presets->loadVoicePreset (file, false); };
        panel->saveVoicePresetAs = [presets] { presets->openSaveVoicePresetChooser(); };
        return panel;
    }

    void closeButtonPressed() override
    {
        // Closed once the button's handler has returned; without the memory to post that, the
        // dialog stays for another click.
        platform::postFromAnyThread ([weak = juce::WeakReference<VoiceInputSwitch> (switcher.get())] {
            if (weak != nullptr)
                outOfMemory::refusing (weak->ctx.window, [&] { weak->closeVoiceSettingsDialog(); });
        });
    }

    juce::WeakReference<VoiceInputSwitch> switcher;
};

VoiceInputSwitch::VoiceInputSwitch (EditorContext& context) : ctx (context)
{
    auto& p = ctx.processor();
    panelCtx = std::make_unique<views::VoicePanelContext> (processor::voiceFacet (p).voiceInputControls(), processor::voiceFacet (p).voicePanelEngine(), ctx.views.voicePanel,
                                                          ctx.services.preferences, ctx.services.themes);
    auto& pc = *panelCtx;
    pc.standalone = processor::settingsFacet (p).isStandalone();
    if (pc.standalone)
    {
        auto& device = processor::StandaloneAudioDevice::instance();
        pc.inputDeviceName = [&device] { return device.inputName ? device.inputName() : juce::String(); };
        pc.showInputDeviceSettings = [&device] {
            if (device.showSettings)
                device.showSettings();
        };
    }
    auto* proc = &p;
    pc.voiceBusIndex = [proc] { return processor::voiceFacet (proc)->voiceBusIndex(); };
    pc.setVoiceBus = [proc] (int i) { processor::voiceFacet (proc)->setVoiceBusIndex (i); };
    pc.voiceBusWriteCount = [proc] { return processor::voiceFacet (proc)->voiceBusWrites(); };
    pc.voiceBusMapped = [proc] { return processor::voiceFacet (proc)->voiceBusOpen(); };
    pc.voiceBusReaderConflicts = [proc] { return processor::voiceFacet (proc)->voiceBusForeignReaders(); };
    pc.checkForeignVoiceBus = [proc] { return processor::voiceFacet (proc)->reclaimForeignVoiceBus(); };
    pc.voiceBusSenderRate = [proc] { return processor::voiceFacet (proc)->voiceBusSenderRate(); };
    pc.voiceSource = [proc] { return processor::feedsFacet (proc)->recorderFeedSource(); };
    pc.voiceFeedCounter = [proc] { return processor::feedsFacet (proc)->recorderFeedCount(); };
    pc.dawInputConnected = [proc] { return processor::feedsFacet (proc)->recorderInputHadSamples(); };
    pc.hostSampleRate = [proc] {
        const double r = processor::settingsFacet (proc)->hostSampleRate();
        return r > 0.0 ? r : 44100.0;
    };
    pc.hostBlockSize = [proc] {
        const int b = processor::settingsFacet (proc)->hostBlockSize();
        return b > 0 ? b : 512;
    };
    pc.voiceMidiDelayMs = [proc] { return processor::feedsFacet (proc)->diagnostics().inputLatencyMs.load(); };
    pc.showWarning = [this] (const juce::String& title, const juce::String& detail) { ctx.views.roll.showWarning (title, detail); };
    pc.setVoiceInputEnabled = [this] (bool on) { setVoiceInputEnabled (on); };
    pc.switchVoiceInput = [this] (bool on, bool open) { switchVoiceInput (on, open); };
    pc.releaseVoiceNote = [this] { releaseVoiceNote(); };
    pc.setRecordOnPlay = [this] (bool on) { setRecordOnPlay (on); };
    pc.currentScanLayerFile = [proc] { return processor::feedsFacet (proc)->activeScanLayerPath(); };
    pc.setVoiceTraceVisible = [this] (bool on) { ctx.views.roll.setVoiceTraceVisible (on); };
    // The file manager opens the take's folder as one argument of a child process: a folder name
    // never reaches a shell (the framework's own reveal builds a shell command from it).
    pc.revealFile = [this] (const juce::File& f) {
        if (! platform::ExternalOpener::openFolder (f.getParentDirectory()))
            ctx.views.roll.showWarning ("Could not open the folder", f.getParentDirectory().getFullPathName());
    };
    pc.postTimedMidi = [proc] (const juce::MidiMessage& m) { processor::midiFacet (proc)->postTimedMidi (m); };
    auto* keys = &processor::settingsFacet (p).processorSettings();
    pc.armTuneKeyLearn = [keys] { keys->tuneKeyLearnArmed.store (true); };
    pc.clearTuneKey = [keys] {
        keys->tuneKeyLearnArmed.store (false);
        keys->tuneKey.exchange (-1);
    };
    pc.setTuneKeyToggle = [keys] (bool toggle) { keys->tuneKeyToggle.store (toggle); };
    pc.tuneKey = [keys] { return keys->tuneKey.load(); };
    pc.tuneKeyLearnArmed = [keys] { return keys->tuneKeyLearnArmed.load(); };
    pc.storeVoiceRouteSlots = [this] { storeVoiceRouteSlots(); };
    pc.setTriggerSample = [proc] (int slot, const juce::AudioBuffer<float>& sample) {
        processor::transportFacet (proc)->setOneShotSample (juce::jlimit (0, 7, slot), sample);
    };
    pc.loadTriggerSample = [proc, window = juce::Component::SafePointer<juce::Component> (&ctx.window)] (
                               int slot, const juce::String& path, voice::TriggerSampleLoaded done) {
        // The processor decodes on its own thread; the panel hears how it went on the message thread.
        return processor::transportFacet (proc)->loadOneShotSample (juce::jlimit (0, 7, slot), path, [window, done] (const voice::TriggerSampleLoad& load) {
            postWhileAliveFromAnyThread (window, [done, load] (juce::Component&) {
                if (done)
                    done (load);
            });
        });
    };
    pc.auditionBuffer = [proc] (const juce::AudioBuffer<float>& sample) { processor::transportFacet (proc)->auditionSample (sample); };
    pc.postEditorMidi = [proc] (const juce::MidiMessage& m) { processor::midiFacet (proc)->postEditorMidi (m); };
    pc.startTestTone = [proc] (int samples) { processor::transportFacet (proc)->startTestTone (samples); };
    pc.fileChoosers = &ctx.services.fileChoosers;
    processor::voiceFacet (p).takeRestoredVoiceRoutes(); // read here; the tick need not read them again
    restoreVoiceRouteSlots();

    profiles = std::make_unique<voice::VoiceProfileService> (processor::voiceFacet (p).voiceEngineSettings(), processor::voiceFacet (p).voiceInputControls());
    pc.profiles = profiles.get();
    // The guided setup measures into the window's own profile, applies it and keeps it.
    auto* service = profiles.get();
    pc.voiceProfile = [service] { return &service->profile; };
    pc.applyVoiceProfile = [service] { service->applyVoiceProfile(); };
    pc.saveCurrentVoiceProfile = [service] { service->saveCurrentVoiceProfile(); };
    profiles->loadCurrentVoiceProfile();
    restoreTuneChoice();
    presets = std::make_unique<VoicePresetCommands> (ctx, *this);
    presets->loadDefaultPresetForFirstWindow();
}

void VoiceInputSwitch::applyTuneBind()
{
    const auto& state = ctx.views.voicePanel;
    const auto& keys = processor::settingsFacet (ctx.processor()).processorSettings();
    bool on = true;
    if (state.tuneBindSource == 0)
    {
        // Until a key is learned there is nothing to hold: tuning stays as it was without a bind.
        if (keys.tuneKey.load() >= 0)
            on = keys.tuneKeyToggle.load() ? keys.tuneKeyToggledOn.load() : keys.tuneKeyHeld.load();
    }
    else if (state.tuneBindSource >= 1 && state.tuneBindSource <= 3)
    {
        // The buttons and keys as the window's events left them: the realtime answer asks the
        // display server on every tick, and on X the next pointer event then takes its buttons
        // from the server instead of from itself, so a drag step queued when the user let go
        // turned into the release.
        const auto mods = juce::ModifierKeys::getCurrentModifiers();
        const bool down = state.tuneBindSource == 1 ? mods.isMiddleButtonDown()
                          : state.tuneBindSource == 2 ? mods.isCtrlDown()
                                                      : mods.isAltDown();
        if (down && ! bindWasDown)
            bindToggledOn = ! bindToggledOn;
        bindWasDown = down;
        on = state.tuneBindHold ? down : bindToggledOn;
    }
    processor::voiceFacet (ctx.processor()).voiceEngineSettings().tuneGate.store (on);
}

void VoiceInputSwitch::followRollScale()
{
    if (ctx.views.voicePanel.keyChoice != 100)
        return;
    const auto& roll = ctx.views.roll.state;
    int mask = 0xfff;
    if (roll.scale.highlight)
    {
        const pianoroll::PitchGrid grid (roll.grid, roll.scale);
        mask = 0;
        for (int pc = 0; pc < 12; ++pc)
            if (grid.isInScale (pc))
                mask |= 1 << pc;
    }
    auto& target = processor::voiceFacet (ctx.processor()).voiceEngineSettings().tuneScaleMask;
    if (target.load() != mask)
        target.exchange (mask);
}

void VoiceInputSwitch::storeVoiceRouteSlots()
{
    const auto& state = ctx.views.voicePanel;
    juce::StringArray slots, spacing;
    for (int k : state.routeSlots)
        slots.add (juce::String (k));
    for (int ms : state.routeSpacingMs)
        spacing.add (juce::String (ms));
    processor::voiceFacet (ctx.processor()).setVoiceRouteLists (slots.joinIntoString (","), spacing.joinIntoString (","));
}

void VoiceInputSwitch::restoreVoiceRouteSlots()
{
    auto& state = ctx.views.voicePanel;
    const auto& voice = processor::voiceFacet (ctx.processor());
    // The saved copy is outside input: kinds outside 0..10 and repeats are skipped, and an empty
    // list leaves the rows alone.
    const auto slots = juce::StringArray::fromTokens (voice.voiceRouteSlots(), ",", {});
    std::vector<int> rows;
    for (const auto& t : slots)
    {
        const int k = platform::CheckedNumbers::leadingInt (t.trim());
        if (t.trim().containsOnly ("0123456789") && t.trim().isNotEmpty() && k >= 0 && k <= 10
            && std::find (rows.begin(), rows.end(), k) == rows.end())
            rows.push_back (k);
    }
    if (! rows.empty())
        state.routeSlots = rows;
    const auto spacing = juce::StringArray::fromTokens (voice.voiceRouteSpacing(), ",", {});
    for (int i = 0; i < std::min (spacing.size(), (int) state.routeSpacingMs.size()); ++i)
    {
        // A print rate is "same as all" (0) or 2..60 ms between points.
        const int ms = platform::CheckedNumbers::leadingInt (spacing[i].trim());
        state.routeSpacingMs[(size_t) i] = ms <= 0 ? 0 : juce::jlimit (2, 60, ms);
    }
}

void VoiceInputSwitch::applyRestoredVoiceRoutes()
{
    if (! processor::voiceFacet (ctx.processor()).takeRestoredVoiceRoutes())
        return;
    restoreVoiceRouteSlots();
    rebuildVoiceSettingsPanel();
    ctx.window.repaint();
}

VoiceInputSwitch::~VoiceInputSwitch()
{
    keepWindowPlace();
    window.reset();
    presets.reset();
    keepTuneChoice();
}

void VoiceInputSwitch::restoreTuneChoice()
{
    const auto& kept = processor::voiceFacet (ctx.processor()).keptVoiceTuneChoice();
    auto& state = ctx.views.voicePanel;
    state.keyChoice = kept.keyChoice;
    state.scale = kept.scale;
    state.scaleSel = kept.scaleSel;
    state.scaleRoot = kept.scaleRoot;
}

void VoiceInputSwitch::keepTuneChoice()
{
    auto& kept = processor::voiceFacet (ctx.processor()).keptVoiceTuneChoice();
    const auto& state = ctx.views.voicePanel;
    kept = { state.keyChoice, state.scale, state.scaleSel, state.scaleRoot };
}

views::VoiceSettingsComponent* VoiceInputSwitch::panel() const
{
    return window != nullptr ? dynamic_cast<views::VoiceSettingsComponent*> (window->getContentComponent()) : nullptr;
}

void VoiceInputSwitch::syncMicButton()
{
    auto& button = ctx.views.micButton;
    // Lit while the live analysis runs: voice mode that could not start (no device yet), or was
    // stopped by the panel, shows dark, and a click starts it again.
    button.active = ctx.views.voicePanel.voiceInputEnabled;
    // Red while RECORD is armed with voice input on, so a take about to start shows in the
    // header too; with voice input off no take can start, whatever the panel's RECORD says.
    button.recording = ctx.views.voicePanel.recordOnPlay && ctx.views.voicePanel.voiceInputSwitch;
    button.repaint();
}

void VoiceInputSwitch::switchVoiceInput (bool on, bool openSettings)
{
    auto& state = ctx.views.voicePanel;
    if (on)
    {
        state.voiceInputSwitch = true;
        syncMicButton();
        // The stand-alone app hears its audio device's input; a plug-in hears its side-chain or
        // the voice bus, and says so when nothing writes to the bus.
        if (openSettings)
            showVoiceSettingsDialog();
        setVoiceInputEnabled (true);
        auto& recorder = processor::voiceFacet (ctx.processor()).voiceInputControls();
        if (recorder.isFileSource())
        {
            // The file is what is heard: whether a device has inputs does not matter then.
            if (recorder.fileLengthSamples() <= 0)
                ctx.views.roll.showWarning ("No audio file loaded",
                                            "Drop a WAV, AIFF, MP3, FLAC or OGG file on the voice panel, or click its drop zone to choose one.");
        }
        else if (processor::settingsFacet (ctx.processor()).isStandalone())
        {
            if (processor::settingsFacet (ctx.processor()).inputChannelCount() == 0)
                ctx.views.roll.showWarning ("No audio inputs available on this device", "Pick an input device in Audio/MIDI Settings");
        }
        else
        {
            if (processor::voiceFacet (ctx.processor()).voiceBusWrites() == 0)
                ctx.views.roll.showWarning ("Add Glimmerkey Audio Send to your mic's track",
                                            "Voice input reaches the plugin through Glimmerkey Audio Send - set both to the same Voice bus.");
        }
    }
    else
    {
        setVoiceInputEnabled (false);
        state.voiceInputSwitch = false;
        syncMicButton();
        closeVoiceSettingsDialog();
    }
    ctx.views.recordButton.repaint();
    ctx.views.micButton.repaint();
}

void VoiceInputSwitch::setVoiceInputEnabled (bool on)
{
    auto& state = ctx.views.voicePanel;
    auto& p = ctx.processor();
    auto& recorder = processor::voiceFacet (p).voiceInputControls();
    auto& engine = processor::voiceFacet (p).voiceEngineDriver();
    state.voiceInputEnabled = on;
    syncMicButton();

    if (on)
    {
        double rate = recorder.sampleRate();
        if (rate <= 0.0)
            rate = processor::settingsFacet (p).hostSampleRate();
        if (rate <= 0.0)
        {
            state.voiceInputEnabled = false;
            syncMicButton();
            ctx.views.roll.showWarning ("Voice input cannot start yet", "The audio device has not started - try again once it plays.");
            return;
        }
        recorder.setFrameSize (128);
        recorder.ensureAnalysisThread (rate);
        recorder.setFrameCallback ({});
        auto* proc = &p;
        engine.prepare (rate, 128, processor::transportFacet (p).pitchBendRange(), [proc] (const juce::MidiMessage& m) { processor::midiFacet (proc)->postTimedMidi (m); });
        auto* eng = &engine;
        const voice::VoiceEngineReadout* readout = &processor::voiceFacet (p).voicePanelEngine();
        auto* facet = &processor::voiceFacet (p);
        auto* source = &recorder;
        const auto* transport = &processor::transportFacet (p);
        recorder.setFrameCallback ([eng, readout, facet, source, rate, transport, feed = ctx.parts.takes.sharedTraceFeed()] (
                                       const voice::TrackerFrame& frame) {
            eng->feedFrame (frame, source->analysedSamples());
            const double frameRate = source->sampleRate() > 0.0 ? source->sampleRate() : rate;
            facet->measureCalibrationFrame (frame, frameRate);
            // While a take records, the roll draws what is heard.
            if (source->isCapturingTake())
            {
                const double samplesPerBeat = frameRate * 60.0 / juce::jlimit (20.0, 400.0, transport->windowTempo());
                const double beat = source->beatOfFrame (frame, samplesPerBeat);
                if (beat >= 0.0)
                    feed->push (editor::VoiceTraceFeed::pointFor (frame, beat, *readout, feed->laneController()));
            }
        });
        state.liveVoiceInput = true;
    }
    else
    {
        if (state.liveVoiceInput)
        {
            // The sink goes first: removing it waits for a running frame, so the release below
            // can neither race the analysis thread nor be followed by a note it starts.
            recorder.setFrameCallback ({});
            engine.releaseNote (1024);
        }
        state.liveVoiceInput = false;
    }
    applyOutputToggles();
}

void VoiceInputSwitch::keepLiveVoiceRunning()
{
    if (ctx.isStandalone() || ! ctx.views.voicePanel.liveVoiceInput)
        return;
    if (! processor::voiceFacet (ctx.processor()).voiceInputControls().isAnalysisThreadRunning())
        setVoiceInputEnabled (true);
}

void VoiceInputSwitch::applyOutputToggles()
{
    // The panel keeps the engine's mute flags in step while it is open; switched from the header
    // with the panel closed, the flags must follow here or the voice stays silent (or loud).
    auto* open = panel();
    views::applyVoiceOutputToggles (ctx.views.voicePanel, processor::voiceFacet (ctx.processor()).voiceEngineSettings(),
                                    open != nullptr && open->tune.keyDetector.isListening());
}

void VoiceInputSwitch::setRecordOnPlay (bool on)
{
    auto& state = ctx.views.voicePanel;
    state.recordOnPlay = on;
    state.recordArmed = on; // what the take gate reads
    if (on && ! state.voiceInputSwitch)
        switchVoiceInput (true, false);
    applyOutputToggles();
    syncMicButton();
    ctx.views.recordButton.repaint();
}

void VoiceInputSwitch::releaseVoiceNote()
{
    auto& p = ctx.processor();
    const int note = processor::voiceFacet (p).voicePanelEngine().currentNote();
    if (note < 0)
        return;
    // The engine's own release keeps its sounding-note state right; the queue carries the reset.
    processor::midiFacet (p).postEditorMidi (juce::MidiMessage::noteOff (16, note, (juce::uint8) 0));
    processor::midiFacet (p).postEditorMidi (juce::MidiMessage::pitchWheel (16, 8192));
    processor::midiFacet (p).postEditorMidi (juce::MidiMessage::channelPressureChange (16, 0));
    processor::voiceFacet (p).voiceEngineDriver().requestReset();
}

void VoiceInputSwitch::showVoiceSettingsDialog()
{
    if (window != nullptr)
    {
        window->toFront (true);
        return;
    }
    // Without a display there is nowhere to put the window (a headless run).
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;
    window = std::make_unique<Window> (*this, ctx.window, processor::voiceFacet (ctx.processor()).keptVoiceWindowBounds());
}

void VoiceInputSwitch::closeVoiceSettingsDialog()
{
    keepWindowPlace();
    window.reset();
}

void VoiceInputSwitch::keepWindowPlace()
{
    if (window != nullptr && window->isOnDesktop())
        processor::voiceFacet (ctx.processor()).keptVoiceWindowBounds() = window->getBounds();
}

void VoiceInputSwitch::rebuildVoiceSettingsPanel()
{
    if (window != nullptr)
        window->setContentOwned (window->makePanel(), true);
}
} // namespace glimmerkey::editor
