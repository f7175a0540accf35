/*
 * Connects the mixer, the automation panel, the parameter strip, the hosted synth view and the
 * built-in panels to the editor's parts and to the processor. The views know neither: install
 * fills their callbacks, so a click runs through a lambda to a part or a processor facet, while
 * levels, modes and mappings are read back through getters. The lambdas keep pointers or
 * references to the context, the strip, the preferences and the processor, so these must outlive
 * any call from a view.
 */
#include "editor/core/InstrumentViewCallbacks.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/SynthMpeHint.h"
#include "editor/core/SynthNotices.h"
#include "editor/deferred/PostedJob.h"
#include "hosting/MidiGeneratorControls.h"
#include "platform/FileChooserPresenter.h"
#include "editor/EditorServices.h"
#include "processor/ProcessorSettings.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "pianoroll/lanes/ParameterLanes.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"
#include "views/instruments/synth/SynthKnobs.h"
#include "views/synth/FloatContentHost.h"

#include <cmath>
#include <utility>

namespace glimmerkey::editor
{
// While learning, the result swings around 0.3 by 0.25, so between 0.05 and 0.55: phase 0 gives
// 0.3, a quarter turn gives 0.55. It never reaches zero, so the -1 for "not learning" cannot be
// mistaken for the dimmest point of the pulse.
float InstrumentViewCallbacks::learnGlow (bool learning, float pulsePhase) noexcept
{
    return learning ? 0.3f + 0.25f * std::sin (pulsePhase) : -1.0f;
}

// The synth slot is refreshed before the lane is shown in the roll. The result is whatever
// showParameterLane returns; the mixer's callback in install drops it.
int InstrumentViewCallbacks::automateParameter (EditorContext& ctx, int parameterIndex, const juce::String& name)
{
    ctx.parts.panels.refreshSynthSlot();
    return pianoroll::showParameterLane (ctx.views.roll.context(), parameterIndex, name);
}

void InstrumentViewCallbacks::install (EditorContext& ctx)
{
    auto& v = ctx.views;
    // Lambdas copy this pointer, not the local reference, and look up views and parts through it
    // when they run.
    auto* c = &ctx;
    auto& prefs = ctx.services.preferences;
    auto* strip = &v.paramStrip;
    // Reads the strip's state at each call, so the mixer and the automation panel, which share
    // this function, pulse in step with the strip and stop when it stops learning.
    const auto glow = [strip] { return learnGlow (strip->learning, strip->pulsePhase); };

    auto& mixer = v.fxMixer;
    mixer.onClose = [c] { c->parts.panels.hideEffectMixer(); };
    mixer.onInstrumentClicked = [c] { c->parts.panels.refreshSynthSlot(); };
    mixer.onAutomateMix = [c] (int index, const juce::String& name) { automateParameter (*c, index, name); };
    // Moving keeps the place for this session; the end of the drag writes it to disk once.
    mixer.onDragMoved = [&prefs] (juce::Point<int> at) {
        prefs.mixerPanelX = at.x;
        prefs.mixerPanelY = at.y;
    };
    // The position is stored again before saving, so the place written is that of the release even
    // if no move was reported for it.
    mixer.onDragEnded = [&prefs] (juce::Point<int> at) {
        prefs.mixerPanelX = at.x;
        prefs.mixerPanelY = at.y;
        prefs.save();
    };
    mixer.glowStrength = glow;
    {
        // A lambda that captures `&p` refers to the processor itself, not to this local name, so
        // it stays valid after the block ends, for as long as the processor lives.
        auto& p = ctx.processor();
        FxMixerSources sources;
        // These three addresses are taken now, while the window is being wired, so the objects
        // must stay where they are while the mixer uses them. The modes and levels below are
        // functions instead, because their values change and have to be read afresh.
        sources.chain = &processor::instrumentsFacet (p).fxChainControls();
        sources.generator = &processor::instrumentsFacet (p).midiGenerator();
        sources.synth = &processor::instrumentsFacet (p).hostedSynthControls();
        sources.instrumentMode = [&p] { return processor::instrumentsFacet (p).instrumentMode(); };
        // True for playback mode 1 and false for every other value.
        sources.triggerMode = [&p] { return processor::settingsFacet (p).processorSettings().playbackMode.load() == 1; };
        sources.outputLevels = [&p] {
            const auto levels = processor::feedsFacet (p).outputLevels();
            return std::pair { levels.left, levels.right };
        };
        sources.refreshLatency = [&p] { processor::instrumentsFacet (p).refreshLatency(); };
        // Asked for when the picker opens: a host may build this window off the plug-in's message
        // thread, where the scanner cannot be made.
        sources.scanner = [&p] { return &processor::instrumentsFacet (p).pluginScannerControls(); };
        sources.choosePluginFile = [c] (const juce::String& title, std::function<void (const juce::File&)> answer) {
            platform::FileChooserPresenter::Request request { title, {}, "*.vst3;*.clap" };
            // A VST3 plug-in can be a bundle, which is a folder on disk, so a chooser limited to
            // files could not pick it.
            request.filesAndFolders = true;
            c->services.fileChoosers.chooseFile (request, std::move (answer));
        };
        sources.mapMixToMacro = [&p] (int slot, const juce::String& name) { return processor::settingsFacet (p).mapFxMixToMacro (slot, name); };
        mixer.setSources (sources);
    }
    // Effect editors open docked over the synth view.
    mixer.frameHost = &v.synthView;

    // Opened or collapsed, the panel takes the learn controls or gives them back.
    v.automationPanel.onToggled = [c] {
        c->relayout();
        c->parts.panels.placeParamControls();
    };
    v.automationPanel.glowStrength = glow;


    strip->onOpenMidiSettings = [c] { c->parts.midiSettings.showMidiSettings (2); };
    strip->onCloseMixer = [c] { c->parts.panels.hideEffectMixer(); };
    // The strip's "Reset Size" and the docked frame's fit the window the same way.
    const auto resetSize = [c] {
        // onFitWindow is looked up at the click, not copied here: it is assigned only at the end
        // of install, and a copy made now would miss it.
        if (c->views.synthView.onFitWindow)
            c->views.synthView.onFitWindow();
    };
    strip->onResetSize = resetSize;
    v.synthView.onResetSize = resetSize;
    // The docked frame's size grip resizes the whole window like the window's own grips.
    v.synthView.onWindowDragStart = [c] { c->parts.frame.beginWindowDrag(); };
    v.synthView.onWindowDrag = [c] (juce::Point<int> offset) { c->parts.frame.dragWindowBy (offset.x, offset.y); };
    v.synthView.onWindowDragEnd = [c] { c->parts.frame.endWindowDrag(); };
    // The badge is drawn by the synth view but its kind comes from the strip, so the value is
    // stored there before the repaint; the automation panel is then brought up to date as well.
    strip->onSynthKindChanged = [c] (int kind) {
        c->views.synthView.badgeKind = kind;
        c->views.synthView.repaint();
        c->parts.panels.updateAutomationPanel();
    };

    {
        auto& p = ctx.processor();
        ParamMappingStrip::Mappings m;
        m.host = &processor::instrumentsFacet (p).hostedSynthControls();
        m.chain = &processor::instrumentsFacet (p).fxChainControls();
        m.assign = [&p] (int slot, int target, const juce::String& name, int owner) { processor::settingsFacet (p).assignMacroMapping (slot, target, name, owner); };
        m.clear = [&p] (int slot) { processor::settingsFacet (p).clearMacroMapping (slot); };
        m.isBound = [&p] (int slot) { return processor::settingsFacet (p).macroMapping (slot).mapped; };
        m.boundName = [&p] (int slot) { return processor::settingsFacet (p).macroMapping (slot).name; };
        // A host macro reaches the built-in synth's knobs while that synth plays (no hosted one).
        const auto builtInSynthPlays = [&p] {
            // Both conditions count: in instrument mode 1 with a hosted synth loaded the answer is
            // false, and it turns true once that synth is unloaded. Nothing is cached, so a change
            // of instrument takes effect at the next call.
            const auto& instruments = processor::instrumentsFacet (p);
            return ! instruments.hostedSynthLoaded() && instruments.instrumentMode() == 1;
        };
        m.ownControlsLearnable = builtInSynthPlays;
        // `m` is moved from here and must not be used below. builtInSynthPlays was copied into it,
        // so the knob callback that follows can still capture its own copy.
        strip->setMappings (std::move (m));
        v.synthPanel.onKnobMoved = [strip, builtInSynthPlays] (int knob) {
            // The same test that makes the built-in controls learnable also filters their moves,
            // so a knob turned while a hosted synth is loaded cannot be bound by Learn. The owner
            // is given as -1 here, whereas the mixer's callback passes on the owner it was told.
            if (builtInSynthPlays())
                strip->controlMoved (views::SynthKnobs::macroTarget (knob), -1, views::SynthKnobs::macroName (knob));
        };
        mixer.onControlMoved = [strip] (int target, int owner, const juce::String& name) { strip->controlMoved (target, owner, name); };
    }
    strip->onShowMpeGuide = [c] (const juce::String& name, const juce::String& text) { c->parts.menus.showGuide (name, text); };
    strip->onNewSynth = [c] { c->parts.menus.confirmSynthSwitch(); };
    strip->onLearnHelp = [c] {
        // The adjacent literals join into one string, and the commas between the steps are inside
        // the quotes, so showGuide receives two arguments: title and text.
        c->parts.menus.showGuide (
            "Parameter Automation",
            "Pick a Param slot -- or let Learn take the first free one,Click Learn -- it glows green with a countdown,Turn ONE knob on the "
            "synth or an FX plugin,It binds on the first move and shows Bound: <name>,Confirm in the Param dropdown -- then automate from "
            "your DAW,Use the X button to remove a mapping,The built-in Synth / Sampler / SF Loader are early beta -- work in progress");
    };
    // The browser's own "?": what each part of the synth browser does.
    v.synthView.onShowBrowserHelp = [c] {
        c->parts.menus.showGuide (
            "Synth Browser",
            "Click a synth to load it,Click the ? beside a synth for its MPE setup guide,Right-click a synth to move it to another "
            "column -- or back to the database's rating,Quick Scan looks for the synths Glimmerkey knows in your VST3 folders,Deep Scan "
            "searches every VST3 folder for all installed plugins -- this can take a few minutes,Browse... loads a plugin file from "
            "anywhere,The gear button manages the VST scan paths");
    };
    // Three controls flip the one space lock: the strip's button, the docked frame's SPACE pill and
    // the floating window's. Each of the others shows the new state at once.
    v.synthView.onSpaceToggled = [strip] { strip->showSpaceLock(); };
    // The new state passed in is ignored; this only asks for repaints. The floating host is a
    // pointer that may be null, so it is tested first.
    strip->onSpaceLockChanged = [c] (bool) {
        auto& view = c->views.synthView;
        if (auto* floating = view.getFloatContentHost())
            floating->repaint();
        view.repaint();
    };
    strip->onDetachToggle = [c] {
        auto& view = c->views.synthView;
        auto& shell = c->views.instrumentShell;
        // A built-in instrument panel floats and docks; else the hosted synth's editor does.
        if (shell.builtInViewActive || shell.isFloating)
        {
            // The test above also lets in a panel that floats while its view is not marked active,
            // so the same button can still dock it. The early return keeps the hosted synth's
            // editor from being toggled by the same click.
            if (shell.isFloating)
                c->parts.panels.dockBuiltInPanel();
            else
                c->parts.panels.detachBuiltInPanel();
            return;
        }
        // The request is the opposite of the present state. The strip is not touched here; it
        // learns of the change through onDetachedChanged.
        view.setDetached (! view.isDetached());
        view.reassertTopmost();
    };
    // The strip takes over the new state in both directions, and only docking goes on to resize
    // the window. The fit is posted rather than run here, and postWhileAlive ties the job to the
    // window, since the window may be closed before the job's turn comes.
    v.synthView.onDetachedChanged = [c, strip] (bool detached) {
        strip->detached = detached;
        strip->resized();
        strip->repaint();
        if (detached)
            return;
        // Docked again: the window fits around the editor once the new one is in.
        postWhileAlive (c->window, [c] (juce::AudioProcessorEditor&) { c->parts.frame.fitWindowToPluginEditor (false); });
    };

    v.synthPanel.setEngine (&processor::instrumentsFacet (ctx.processor()).builtInSynthControls());
    // The three panels hand their tab clicks to the same function, so switching between synth,
    // sampler and SoundFont takes one path whichever panel is showing.
    v.synthPanel.onInstrumentTab = [c] (int tab) { c->parts.panels.showBuiltInInstrument (tab, false); };
    v.samplerPanel.setSampler (&processor::instrumentsFacet (ctx.processor()).builtInSamplerControls());
    v.samplerPanel.onInstrumentTab = [c] (int tab) { c->parts.panels.showBuiltInInstrument (tab, false); };
    v.soundFontPanel.setPlayer (&processor::instrumentsFacet (ctx.processor()).soundFontControls());
    v.soundFontPanel.onInstrumentTab = [c] (int tab) { c->parts.panels.showBuiltInInstrument (tab, false); };
    auto& shell = v.instrumentShell;
    shell.onFloat = [c] { c->parts.panels.detachBuiltInPanel(); };
    shell.onRedock = [c] { c->parts.panels.dockBuiltInPanel(); };
    // A floating panel is docked first. The flag and the visibility are set after that, so
    // whatever docking does to them, the shell is inactive and hidden by the time the synth view
    // is shown.
    shell.onClose = [c] {
        auto& s = c->views.instrumentShell;
        if (s.isFloating)
            c->parts.panels.dockBuiltInPanel();
        s.builtInViewActive = false;
        s.setVisible (false);
        c->parts.panels.showSynthView();
    };

    synth_notices::install (ctx);
    auto& synth = v.synthView;
    synth.makeHostedEditor = [c] { return processor::instrumentsFacet (c->processor()).createHostedSynthEditor(); };
    // The order matters: a plug-in's editor must be gone before its instance is, so both the
    // floating and the docked editor are removed before the synth is unloaded. The strip comes
    // last, so that it is refreshed from the state without the synth.
    synth.onCloseSynth = [c] {
        auto& view = c->views.synthView;
        view.clearFloatingEditor();
        view.removePluginEditor();
        processor::instrumentsFacet (c->processor()).unloadHostedSynth();
        synth_mpe_hint::refreshStrip (*c);
    };
    synth.onShowSynthGuide = [c] {
        // The strip's synth line holds the hint; a synth without one gets the general steps.
        auto& strip = c->views.paramStrip;
        // With a synth loaded but no hint on the strip, the hint is looked up now and the line is
        // read again below. Trimming makes a line of blanks count as empty.
        if (strip.synthSubtitle().trim().isEmpty() && processor::instrumentsFacet (c->processor()).hostedSynthLoaded())
            synth_mpe_hint::update (*c);
        const auto text = strip.synthSubtitle().trim().isNotEmpty()
                              ? strip.synthSubtitle()
                              : juce::String ("No specific MPE guide for this synth yet, Enable MPE in the synth's settings, Set its MPE pitch "
                                              "bend range to 48 (match the MPE pill)");
        c->parts.menus.showGuide (strip.synthName(), text);
    };
    synth.onParamListChanged = [strip] { strip->refreshParamList(); };
    synth.onQuickStartRequest = [c] { c->parts.quickStart.show(); };
    // Three cases: full screen is left alone; a hosted editor docked in the view decides the size;
    // with none, or a detached one, the window goes to 1400 by 850.
    synth.onFitWindow = [c] {
        if (c->state.frame.fullscreen)
            return;
        auto& view = c->views.synthView;
        if (view.getPluginEditor() != nullptr && ! view.isDetached())
        {
            c->parts.frame.fitWindowToPluginEditor (true);
            return;
        }
        // The limits are updated before the window is resized to the same numbers, and clamping
        // comes last because it has to work on the final size: 1400 by 850 does not fit a 1366 by
        // 768 display, for example.
        c->parts.frame.updateSizeLimits (1400, 850);
        c->window.setSize (1400, 850);
        c->parts.frame.clampToDisplay();
    };
}
} // namespace glimmerkey::editor
