#include "editor/panels/PanelTickSteps.h"

#include "editor/panels/HostedEditorAttach.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/SharedTickState.h"
#include "editor/timer/TickStep.h"
#include "editor/core/SynthMpeHint.h"
#include "pianoroll/core/ChordReadouts.h"
#include "processor/LocalPlayback.h"
#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
void PanelTickSteps::viewTip (TickContext& t)
{
    auto& tip = t.ctx.views.viewSwitchTip;
    if (tip.isVisible() && ! t.ctx.services.preferences.viewTipDismissed && t.ctx.parts.isAnyOverlayOpen())
        tip.setVisible (false);
}

void PanelTickSteps::synthStripMode (TickContext& t)
{
    auto& v = t.ctx.views;
    const bool withoutSynth = v.paramStrip.isVisible() && v.paramStrip.synthName().isEmpty();
    if (withoutSynth == t.ctx.state.tick.stripWithoutSynth)
        return;
    t.ctx.state.tick.stripWithoutSynth = withoutSynth;
    v.synthView.resized();
    v.synthView.repaint();
}

void PanelTickSteps::themeColours (TickContext& t)
{
    auto& themes = t.ctx.services.themes;
    auto& shared = SharedTickState::instance();
    if (themes.currentIndex() == shared.themeIndex)
        return;
    shared.themeIndex = themes.currentIndex();

    const auto& theme = themes.currentTheme();
    const bool light = juce::Colour (theme.background).getBrightness() > 0.5f;
    const juce::Colour highlight = light ? juce::Colour (0xff333333) : themes.accent();
    // The highlighted row's text reads on its fill (the accent itself would vanish into it).
    const juce::Colour colours[] = {
        light ? juce::Colour (0xfff0f0f0) : themes.surface(),
        light ? juce::Colour (0xff111111) : themes.textPrimary(),
        highlight,
        prefs::ThemeStore::readableTextOn (highlight),
        light ? juce::Colour (0xff444444) : themes.textSecondary(),
    };
    const int ids[] = { 0x1000700, 0x1000600, 0x1000900, 0x1000800, 0x1000601 };
    auto& lnf = t.ctx.window.getLookAndFeel();
    for (int i = 0; i < 5; ++i)
        lnf.setColour (ids[i], colours[i]);
    t.ctx.window.repaint();
}

void PanelTickSteps::quickStartCard (TickContext& t)
{
    t.ctx.parts.quickStart.advance();
}

void PanelTickSteps::perfOverlay (TickContext& t)
{
    const auto& o = t.ctx.state.overlays;
    if (o.perfOverlayOn)
        t.ctx.parts.perfTrace.tick();
    if (o.perfOverlayOn && ! o.perfOverlayBounds.isEmpty())
        t.ctx.window.repaint (o.perfOverlayBounds.expanded (2));
}

void PanelTickSteps::rollWork (TickContext& t)
{
    auto& roll = t.ctx.views.roll;
    roll.syncModelSnapshot();
}

void PanelTickSteps::keyboardNotesOnSynthTab (TickContext& t)
{
    auto& roll = t.ctx.views.roll;
    if (t.ctx.state.tab == Tab::synth && roll.hasHeldKeyboardNotes()
        && (! roll.state.audition.keyboardMidiOn || ! juce::Process::isForegroundProcess()))
        roll.releaseKeyboardNotes();
}

void PanelTickSteps::statusBar (TickContext& t)
{
    auto& ctx = t.ctx;
    auto& bar = ctx.views.statusBar;
    auto& roll = ctx.views.roll;
    auto& p = processor::transportFacet (ctx.processor());
    auto& cache = ctx.state.tick;
    const auto& prefs = ctx.services.preferences;
    const auto chord = StatusBar::chordMarker();
    const bool rollShown = ctx.state.tab == Tab::roll;

    const auto held = prefs.showChordReadout && (rollShown || ctx.state.tab == Tab::synth)
                          ? pianoroll::heldChordText (roll.context())
                          : juce::String();
    const auto toolHint = [&] {
        const auto line = roll.statusLine();
        bar.setStatus ({}, line.text, line.icon);
    };
    // Work under way, and a cancel of it, is told even where the hints are switched off.
    const auto& work = ctx.state.progress;
    const bool running = work.shownAt (t.nowMs);
    const bool progress = running || work.outcomeShownAt (t.nowMs);
    if (running)
        bar.setStatus ({}, work.line(), -1);
    else if (progress)
        bar.setStatus ({}, work.outcome, -1);
    else if (ctx.state.pinnedStatus.isNotEmpty())
        bar.setStatus ({}, ctx.state.pinnedStatus, -1);
    else if (held.isNotEmpty())
        bar.setStatus (chord, held, -1);
    else if (! rollShown)
        bar.clearStatus();
    else if (p.localPlaying() || p.hostPlaying())
    {
        // The readout reads every note up to the play head: it is worked out only while shown.
        if (! prefs.showChordReadout)
            cache.playheadReadout.clear();
        else if (cache.statusTicks++ % 15 == 0)
            cache.playheadReadout = pianoroll::playheadChordText (roll.context());
        if (prefs.showChordReadout && cache.playheadReadout.isNotEmpty())
            bar.setStatus (chord, cache.playheadReadout, -1);
        else
            toolHint();
    }
    else
        toolHint();

    const auto box = bar.getBoxBounds();
    bar.mouseOverBox = bar.isChordReadout() && ! box.isEmpty() && ctx.window.isShowing()
                       && box.contains (bar.getMouseXYRelative().toFloat());
    bar.tick();
    // The grid's foot moves as the expression panel opens and closes: the strip follows it, and
    // steps aside while a panel, card or dialog of the roll lies where it would go.
    auto& panels = ctx.parts.panels;
    panels.placeStatusBar (roll.hintStripArea());
    bar.setVisible ((prefs.showStatusHints || progress) && ! ctx.parts.isAnyPopupOpen() && rollShown && ! panels.statusAnchor().isEmpty()
                    && ! roll.hintStripCovered (bar.getBounds() - roll.getPosition()));
}

void PanelTickSteps::hostedInstrument (TickContext& t)
{
    auto& ctx = t.ctx;
    const auto presence = processor::instrumentsFacet (ctx.processor()).hostedSynthPresence();
    auto& v = ctx.views;
    auto& cache = ctx.state.tick;
    const bool loaded = presence.loaded;
    // A new instance (a reload or another plug-in) gets its editor attached again.
    const auto* instance = presence.instance;

    // A load the user asked for is taken in by its own answer, which may still be on its way.
    const auto attach = [&] {
        if (! v.synthView.isLoading())
            hosted_attach::takeInLoadedInstance (ctx);
    };

    if (t.firstTick)
    {
        if (loaded && v.synthView.getPluginEditor() == nullptr)
            attach();
    }
    else if (loaded && (! cache.hostedLoaded || instance != cache.hostedInstance))
        attach();
    else if (! loaded && cache.hostedLoaded)
    {
        v.synthView.clearFloatingEditor();
        v.synthView.removePluginEditor();
        ctx.parts.panels.relabelSynthTab();
        ctx.state.mpeCheck.setupHint.clear();
        // Gone without the window asking (a state restored without it, a host's reload): the
        // strip names what plays now.
        synth_mpe_hint::refreshStrip (ctx);
    }
    cache.hostedLoaded = loaded;
    cache.hostedInstance = instance;
}
} // namespace glimmerkey::editor
