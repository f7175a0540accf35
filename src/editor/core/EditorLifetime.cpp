#include "editor/core/EditorLifetime.h"
#include "editor/core/SynthNotices.h"
#include "editor/panels/SynthPicker.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/InstrumentViewCallbacks.h"
#include "editor/deferred/PostedJob.h"
#include "editor/header/HeaderScopeWiring.h"
#include "editor/header/HeaderTickSteps.h"
#include "editor/keys/HostKeyForwarder.h"
#include "editor/midi/GamepadLink.h"
#include "editor/overlays/PillCallout.h"
#include "editor/playhead/RollTransportToggle.h"
#include "editor/report/WindowReport.h"
#include "editor/services/OnlineServices.h"
#include "editor/services/ServiceSettings.h"
#include "editor/stretch/TempoStretchAction.h"
#include "editor/timer/TickStep.h"
#include "hosting/SynthHost.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/StateSwitchGuard.h"
#include "pianoroll/core/WindowJobStatus.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/recording/RecordingState.h"
#include "pianoroll/sessions/DialogStacking.h"
#include "pianoroll/transfer/TransferState.h"
#include "processor/LocalPlayback.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "uikit/SafeFontLookAndFeel.h"
#include "views/synth/EditorRetirement.h"
#include "processor/ProcessorSettings.h"
#include "processor/recording/RecordedNoteDrain.h"
#include "files/log/RecordDrainBreadcrumbs.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::editor
{
void EditorLifetime::open()
{
    auto& v = ctx.views;
    auto& p = ctx.processor();
    uikit::SafeFontLookAndFeel::installFor (&ctx.window);
    ctx.parts.viewState.copyIn();
    ctx.parts.frame.applyInitialSize();

    addViews();
    wireViews();
    addRegisteredViews();

    // The output-mode pill starts with the processor's values (the timer keeps them).
    TickContext first { ctx, true, ctx.services.clock.nowMs(), ctx.services.clock.nowSeconds() };
    HeaderTickSteps::outputModePill (first);
    v.synthPanel.midiOutputEnabled = p.processorSettings().midiOutputEnabled.load();
    v.paramStrip.midiOutputEnabled = v.synthPanel.midiOutputEnabled;
    v.paramStrip.refreshParamList();
    ctx.parts.panels.placeEffectMixer();

    p.ensureArrangement();
    v.playlist.setArrangement (&p.arrangement());
    v.playlist.setVisible (ctx.services.preferences.playlistOpen);
    // The sketch remembers whether its playlist's timeline was playing; one saved before it did
    // starts in playlist mode when the playlist is open.
    auto& playlistMode = p.processorSettings().playlistMode;
    ctx.state.playlist.playlistMode = playlistMode.load() == 1 || (playlistMode.load() < 0 && v.playlist.isVisible());
    if (ctx.state.playlist.playlistMode)
        playlistMode.store (1);

    ctx.window.setWantsKeyboardFocus (true);
    ctx.state.tab = Tab::roll;

    // The window drives the processor's hand-offs from its own timer while it is open.
    p.attachHandoffsToWindow();
    auto* roll = &v.roll;
    p.setRecordedNoteHooks ({ [roll] (model::NoteSequence& model, int id) { roll->applyRecordedNoteLook (model, id); },
                              [roll] (int count) {
                                  roll->showToast (juce::String (count)
                                                       + (count == 1 ? " LFO captured from the take" : " LFOs captured from the take"),
                                                   4000);
                              },
                              [roll] { return roll->pitchDivisionStep(); },
                              [] (const juce::String& line) { files::RecordDrainBreadcrumbs::write (line); } });
    // The capture resolution chosen in an earlier session thins the recorded expression from the first take.
    p.setRecordHighResolution (ctx.services.preferences.mpeHighSampleRecording);

    const int bound = p.boundPatternId();
    if (bound != 0 && bound != ctx.state.playlist.shownPatternId && p.arrangement().findPattern (bound) != nullptr)
        ctx.parts.panels.openPatternInRoll (bound, ctx.parts.panels.patternOrigin (bound));

    // The mixer opens as it was left, over the views.
    if (ctx.services.preferences.mixerPanelOpen)
    {
        v.fxMixer.setVisible (true);
        v.fxMixer.toFront (false);
        ctx.parts.panels.placeParamControls();
    }

    ctx.state.openedAtMs = ctx.services.clock.nowMs();
    ctx.parts.timer.start();
    gamepadlink::connect (ctx);
    postStartUpCalls();
    ctx.relayout();
}

void EditorLifetime::addViews()
{
    auto& v = ctx.views;
    auto& w = ctx.window;
    w.addChildComponent (v.pillCalloutHit);
    w.addChildComponent (v.fxMixer);
    w.addChildComponent (v.automationPanel);
    w.addChildComponent (v.updateBanner);
    v.synthTab.setLabel ("SYNTH");
    w.addChildComponent (v.viewSwitchTip);
    // The sound button is kept (its bounds and state follow) but not added: the plug-in's own
    // audio is cleared, so there is nothing for it to mute.
    for (auto* c : { (juce::Component*) &v.synthTab, (juce::Component*) &v.mixerButton, (juce::Component*) &v.fileButton, (juce::Component*) &v.undoButton, (juce::Component*) &v.redoButton,
                     (juce::Component*) &v.settingsButton, (juce::Component*) &v.followButton, (juce::Component*) &v.revealButton,
                     (juce::Component*) &v.recordButton, (juce::Component*) &v.micButton, (juce::Component*) &v.playButton,
                     (juce::Component*) &v.loopButton, (juce::Component*) &v.tempoDisplay, (juce::Component*) &v.outputModePill,
                     (juce::Component*) &v.metronomeButton, (juce::Component*) &v.playlistButton })
        w.addAndMakeVisible (c);
    w.addChildComponent (v.fullscreenButton);
    v.fullscreenButton.setVisible (ctx.isStandalone());
    w.addChildComponent (v.moreButton);
    w.addChildComponent (v.headerScope);
    wireHeaderScope (ctx);
    w.addChildComponent (v.statusBar);

    w.addAndMakeVisible (v.roll);
    w.addChildComponent (v.synthView);
    w.addChildComponent (v.instrumentShell);
    w.addChildComponent (v.playlist);
    w.addChildComponent (v.paramStrip);
    v.synthTab.setLabel (v.synthView.getPluginName().isNotEmpty() ? v.synthView.getPluginName() : juce::String ("Synth"));
}

void EditorLifetime::wireViews()
{
    auto& v = ctx.views;
    auto& p = ctx.processor();
    auto* c = &ctx;
    v.pillCalloutHit.onDismiss = [c] { PillCallout::dismiss (*c); };
    ctx.parts.header.install();
    v.paramStrip.onCheckMpe = [c] { c->parts.mpeCheck.startMpeCheck(); };
    v.synthView.onCheckMpe = [c] { c->parts.mpeCheck.startMpeCheck(); };
    v.synthView.onOpenScanSettings = [c] { c->parts.files.scanPaths.show (c->views.synthView); };
    v.synthView.onSelectBuiltInSynth = [c] { c->parts.panels.showBuiltInInstrument (0, true); };
    v.synthView.onSelectBuiltInSampler = [c] { c->parts.panels.showBuiltInInstrument (1, true); };
    v.synthView.onLoadPluginFile = [c] (const juce::File& file) { synth_picker::loadHostedSynth (*c, file); };
    v.synthView.onBrowse = [c] { synth_picker::show (*c); };
    wirePlaylist();
    InstrumentViewCallbacks::install (ctx);

    auto& roll = v.roll;
    roll.onStatusArea = [c] (juce::Rectangle<int> anchor) { c->parts.panels.placeStatusBar (anchor); };
    roll.onLayoutRequest = [c] { c->relayout(); };
    roll.onPlayStop = [c] (double beat) { toggleRollTransport (*c, beat); };
    roll.onStretchApply = [c] (double from, double to, bool setTempo) { TempoStretchAction::apply (*c, from, to, setTempo); };
    roll.registries().folderStates.get<pianoroll::TransferState>().onSketchFileDropped = [c] (const juce::File& file) {
        c->parts.files.sketches.openSketchFile (file);
    };
    roll.onSave = [c] { c->parts.files.sketches.saveSketch(); };
    // A count-in before the host's transport ends by handing Space to the host's window.
    roll.onForwardSpaceToHost = [c] { return ! c->isStandalone() && HostKeyForwarder::sendSpaceToHost (c->window); };
    // Escape in the roll closes the effect mixer floating over it when that opened last.
    auto& windowPanels = roll.registries().folderStates.get<pianoroll::dialogStacking::WindowPanelsOverRoll>();
    windowPanels.topmostStamp = [c] { return c->parts.panels.effectMixerOpenStamp(); };
    windowPanels.closeTopmost = [c] { c->parts.panels.hideEffectMixer(); };
    windowPanels.cancelRunningJob = [c] { return c->parts.files.cancelRunningJob(); };
    auto& jobStatus = roll.registries().folderStates.get<pianoroll::WindowJobStatus>();
    jobStatus.showJob = [c] (const juce::String& text, std::shared_ptr<platform::JobProgress> job) { c->parts.files.showRollJob (text, std::move (job)); };
    jobStatus.showCancelled = [c] (const juce::String& text) { c->parts.files.showRollJobCancelled (text); };
    roll.registries().folderStates.get<pianoroll::RecordingState>().onOpenMidiSettings = [c] { c->parts.midiSettings.showMidiSettings (1); };
    auto& exportPopup = roll.registries().folderStates.get<pianoroll::ExportPopupState>();
    exportPopup.exportMidi = [c] (const files::MidiExportOptions& options) { c->parts.files.notes.exportMidiFile (options); };
    exportPopup.exportAudio = [c] { c->parts.files.audio.exportAudioFile(); };
    exportPopup.saveSketchAs = [c] { c->parts.files.sketches.saveSketchAs(); };
    roll.isTransportPreviewing = [&p] {
        return p.previewActiveFor (0) && p.localPlaying();
    };
    roll.onDropPluginEditor = [c] {
        auto& synth = c->views.synthView;
        synth.clearFloatingEditor(); // the floating window goes first: it shows the editor about to go
        synth.removePluginEditor();
    };
    // Restoring this instance's own synth replaces the hosted plug-in: its editor goes first.
    roll.registries().folderStates.get<pianoroll::LinkPanelState>().onBeforeSynthSwap = roll.onDropPluginEditor;
    roll.setOutputEnabledFlag (&p.processorSettings().outputEnabled);
    {
        const auto& s = ctx.services;
        glimmerkey::pianoroll::RollServices rollServices;
        rollServices.processor = &s.processor;
        rollServices.preferences = &s.preferences;
        rollServices.themes = &s.themes;
        rollServices.shortcuts = &s.shortcuts;
        rollServices.clock = &s.clock;
        rollServices.fileChoosers = &s.fileChoosers;
        rollServices.jobs = &s.jobs;
        rollServices.scanLayers = &s.processor.scanLayers();
        roll.linkServices (rollServices);
        roll.setUiScale (s.preferences.uiScaleFactor()); // as the header: the stored scale
    }
    // A sketch-state switch waits while the roll has an edit open that the switch would tear down.
    auto* rollView = &roll;
    p.setStateSwitchBlocker ([rollView] { return glimmerkey::pianoroll::stateSwitchBlocker (rollView->context()).isNotEmpty(); });
    // The view reaches the processor on the timer's tick; a save made before the next one (a quit,
    // a host's save, a starved timer) has the window hand it over first.
    p.setWindowHandover ([c] { c->parts.viewState.mirrorOut(); });
    auto& links = roll.context().registries.folderStates.get<glimmerkey::pianoroll::RollLinks>();
    if (ctx.isStandalone())
    {
        roll.onToggleFullscreen = [c] { c->parts.frame.toggleFullscreen(); };
        roll.isFullscreen = [c] { return c->state.frame.fullscreen; };
        links.toggleFullscreen = roll.onToggleFullscreen;
        links.isFullscreen = roll.isFullscreen;
    }
    // The help card's and the preferences' pages open on the maker's site only.
    links.openAddress = [c] (const juce::String& address) { return c->services.online.openLink && c->services.online.openLink (address); };
    links.docsAddress = "https://" + makerDomains()[0] + "/docs";
    links.privacyAddress = "https://" + makerDomains()[0] + "/privacy";
    links.gamepadSwitched = [c] (bool on) { gamepadlink::setEnabled (*c, on); };
}

void EditorLifetime::wirePlaylist()
{
    auto& playlist = ctx.views.playlist;
    auto* c = &ctx;
    playlist.onOpenClip = [c] (int patternId, double origin) { c->parts.panels.openPatternInRoll (patternId, origin); };
    playlist.onArrangementChanged = [c] { c->processor().updatePlaylistPlayback(); };
    playlist.currentPatternId = [c] { return c->state.playlist.shownPatternId; };
    playlist.onSeek = [c] (double beat) {
        // The play position of the playlist; the roll's marker follows it so the play head's step
        // does not take the move for the user's own and leave playlist mode.
        const double at = std::max (beat, 0.0);
        c->state.playlist.playlistMode = true;
        c->processor().processorSettings().playlistMode.store (1);
        c->views.roll.playheadMarkerBeat = at;
        c->state.playHead.markerBeat = at;
        c->window.repaint();
    };
    playlist.onOpenPattern = [c] (int patternId) { c->parts.panels.openPatternInRoll (patternId, c->parts.panels.patternOrigin (patternId)); };
    playlist.onPatternsChanged = [c] {
        c->processor().updatePlaylistPlayback();
        c->relayout();
    };
}

void EditorLifetime::addRegisteredViews()
{
    for (auto& spec : ViewRegistry::instance().specs())
    {
        if (! spec.make)
            continue;
        auto component = spec.make (ctx.services);
        if (component == nullptr)
            continue;
        ctx.window.addChildComponent (*component);
        component->setVisible (spec.visibleAtStart);
        ctx.views.added.push_back ({ std::move (spec), std::move (component) });
    }
}

void EditorLifetime::postStartUpCalls()
{
    auto* c = &ctx;
    auto& w = ctx.window;
    if (ctx.isStandalone())
        postWhileAliveAfter (400, w, [] (juce::AudioProcessorEditor& e) {
            // The stand-alone wrapper's own "Options" button: the window's menus hold its entries.
            if (auto* top = e.getTopLevelComponent())
                for (auto* child : top->getChildren())
                    if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Options")
                    {
                        button->setVisible (false);
                        break;
                    }
        });
    else
        postWhileAliveAfter (4000, w, [c] (juce::AudioProcessorEditor&) { WindowReport::write (*c, WindowReport::defaultFile()); });
    postWhileAliveAfter (600, w, [c] (juce::AudioProcessorEditor&) { c->parts.startup.showModeOnboarding(); });

    auto& p = ctx.processor();
    auto& prefs = ctx.services.preferences;
    if (p.pluginWrapperType() == juce::AudioProcessor::wrapperType_Undefined && p.hostIsBitwig()
        && ! prefs.bitwigTipShown && ! prefs.clapNoteExpressions)
        postWhileAliveAfter (2500, w, [c] (juce::AudioProcessorEditor&) {
            auto& settings = c->services.preferences;
            settings.bitwigTipShown = true;
            settings.save();
            c->views.roll.showToast ("Driving Polymer or another Bitwig synth? | Turn on Per-note bends in MIDI Settings > MIDI OUT "
                                     "so each note bends there.",
                                     6000);
        });
}

void EditorLifetime::close()
{
    auto& p = ctx.processor();
    auto& v = ctx.views;
    auto& settings = p.processorSettings();
    settings.oscilloscopeOpen.store (false);
    p.setStateSwitchBlocker ({});
    p.setWindowHandover ({}); // the view goes back once, below
    v.fxMixer.windowClosing();
    v.automationPanel.clearBorrowedControls();
    synth_notices::remove (ctx);
    settings.probeEnabled.store (false);
    p.cancelCueLearn();

    gamepadlink::disconnect (ctx);
    ctx.parts.timer.stop();
    ctx.parts.takes.windowClosing();
    v.headerScope.stopDisplay();
    p.setRecordedNoteHooks ({});
    p.detachHandoffsFromWindow();

    ctx.parts.viewState.copyBack();

    v.synthView.clearFloatingEditor(); // closing keeps the saved choice of a floating synth
    v.synthView.removePluginEditor();
    // Inside a host the hosted plug-ins' editors go now, while the host's thread, on which they
    // were made, is still the message thread (it stops being so as this window goes).
    if (! ctx.isStandalone())
        plugin_window::deleteRetiredEditorsNow();
    ctx.window.removeAllChildren();
}
} // namespace glimmerkey::editor
