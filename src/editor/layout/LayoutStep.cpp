/*
 * Turns the window's current state into view positions. run() gathers the header and body inputs,
 * hands them to layoutEditor(), keeps the result in ctx.state.layout and places the views from
 * that stored copy. The inputs read which views are visible now, so a view has to be shown or
 * hidden before run() for the layout to count it. Most bounds are simply set again on every run,
 * while the header scope and the header margin are compared with their last value and act only on
 * a change.
 */
#include "editor/layout/LayoutStep.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/paint/BrandBlock.h"
#include "model/NoteSequence.h"
#include "processor/PlaybackFeed.h"
#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
/** The status chip's width for a label: dot, gaps and text. */
float chipWidth (const juce::String& text, float s)
{
    // Only the fixed parts are multiplied by s; the text counts as the font measures it. At scale
    // 1 a text of 40 gives 56.
    return 6.0f * s + 4.0f * s + uikit::uiFontSemiBold (9.0f).getStringWidthFloat (text) + 6.0f * s;
}
} // namespace

HeaderInput LayoutStep::headerInput() const
{
    auto& p = processor::sketchFacet (ctx.processor());
    auto& views = ctx.views;
    HeaderInput in;
    in.width = ctx.window.getWidth();
    in.height = ctx.window.getHeight();
    in.scale = ctx.scale();
    in.fullscreenButtonVisible = views.fullscreenButton.isVisible();
    in.tempo = views.tempoDisplay.shownBpm(); // its width follows the number it shows
    // Measured here from the fonts the painter uses, so the first layout already leaves the brand
    // its room: a chip or pill laid over the wordmark waited for a paint to move away.
    const auto brand = BrandBlock::measure (in.scale);
    in.brandWithName = brand.widthWithName (in.scale);
    in.brandAlone = brand.widthAlone();
    in.brandMark = brand.widthMark();
    in.synthTabText = uikit::uiCondensedFontBold (15.0f).getStringWidthFloat (views.synthTab.shownText());
    in.statusLabelLong = chipWidth ("PLAYING TIMELINE", in.scale);
    in.statusLabelShort = chipWidth ("PLAYING", in.scale);
    in.statusLabelLongWanted = views.playlist.isVisible()
                               || ! processor::isSingleClipArrangement (p.arrangement(), p.getMainSequence());
    const auto pillFont = uikit::uiFont (15.0f);
    // Both forms are measured on every run, whichever shows now, because the layout starts again
    // from the full form each time.
    in.pillTextLong = pillFont.getStringWidthFloat (OutputModePill::textFor (views.outputModePill.getValues(), false));
    in.pillTextShort = pillFont.getStringWidthFloat (OutputModePill::textFor (views.outputModePill.getValues(), true));
    // Any follow mode other than 0 counts as active, which keeps the follow and reveal pair in a
    // narrow header.
    in.followActive = views.roll.followMode != 0;
    in.revealActive = views.roll.revealOn;
    in.scopeWanted = ctx.services.preferences.headerScopeShown;
    return in;
}

BodyInput LayoutStep::bodyInput() const
{
    auto& views = ctx.views;
    BodyInput in;
    in.bannerVisible = views.updateBanner.isVisible();
    in.playlistVisible = views.playlist.isVisible();
    in.playlistTracks = views.playlist.trackCount();
    in.stripVisible = views.paramStrip.isVisible();
    in.automationPanelVisible = views.automationPanel.isVisible();
    // The panel's visibility and its open state go in separately, since a visible panel need not
    // be open.
    in.automationPanelOpen = ctx.services.preferences.automationPanelOpen;
    in.edgeGrips = ctx.parts.frame.hasEdgeGrips();
    return in;
}

void LayoutStep::run()
{
    fillWithOverlays();

    auto& window = ctx.window;
    const int w = window.getWidth(), h = window.getHeight();
    // The size is remembered only from the roll tab, outside fullscreen and from 600 x 400 up, so
    // other views and very small windows leave the stored one alone: 599 x 500 is not kept, 600 x
    // 400 is.
    if (ctx.state.tab == Tab::roll && w >= 600 && h >= 400 && ! ctx.state.frame.fullscreen)
    {
        auto& sketch = processor::sketchFacet (ctx.processor());
        sketch.setViewValue (processor::state::viewkeys::editorW, w);
        sketch.setViewValue (processor::state::viewkeys::editorH, h);
    }

    ctx.state.layout = layoutEditor (headerInput(), bodyInput());
    placeHeader (ctx.state.layout.header);
    placeBody (ctx.state.layout.body);
}

void LayoutStep::placeHeader (const HeaderLayout& header)
{
    auto& v = ctx.views;
    const auto& flags = header.flags;
    v.fullscreenButton.setBounds (header.fullscreen);
    v.settingsButton.setBounds (header.settings);
    v.synthTab.setBounds (header.synthTab);
    v.playlistButton.setBounds (header.playlistNav);
    v.mixerButton.setBounds (header.mixerNav);
    v.fileButton.setBounds (header.file);
    v.undoButton.setBounds (header.undo);
    v.redoButton.setBounds (header.redo);
    v.undoButton.setVisible (flags.undoRedoShown);
    v.redoButton.setVisible (flags.undoRedoShown);
    // The tip gets no new bounds here, so a layout closes it while the buttons around it move.
    if (v.viewSwitchTip.isVisible())
        v.viewSwitchTip.setVisible (false);

    // Set before the bounds, so that a resize already finds the form this width was computed for.
    v.outputModePill.shortForm = flags.shortPill;
    v.outputModePill.setBounds (header.pill);
    v.soundButton.setBounds (header.sound);
    v.playButton.setBounds (header.play);
    v.micButton.setBounds (header.mic);
    v.recordButton.setBounds (header.record);
    v.metronomeButton.setBounds (header.metronome);
    v.loopButton.setBounds (header.loop);
    // In the header the transport buttons draw only their icons on the header's own background.
    v.recordButton.flat = v.micButton.flat = v.playButton.flat = v.soundButton.flat = v.metronomeButton.flat = true;
    v.tempoDisplay.setBounds (header.tempo);
    v.followButton.setBounds (header.follow);
    v.revealButton.setBounds (header.reveal);
    v.followButton.setVisible (header.followVisible);
    v.revealButton.setVisible (header.revealVisible);
    v.moreButton.setBounds (header.more);
    v.moreButton.setVisible (header.flags.moreShown);
    placeHeaderScope (header);
}

void LayoutStep::placeHeaderScope (const HeaderLayout& header)
{
    auto& scope = ctx.views.headerScope;
    // The scope draws the status label itself, so it shows only together with the label and with a
    // rectangle that has an area.
    const bool show = header.flags.headerScopeShown && header.flags.statusLabelShown && ! header.headerScope.isEmpty();
    if (show)
        scope.setStatusLabelWidth (header.statusLabelWidth);
    if (show && scope.getBounds() != header.headerScope)
    {
        // The old bounds must be read before setBounds() replaces them; any sideways move repaints
        // the place the scope leaves.
        if (std::abs (scope.getX() - header.headerScope.getX()) > 0)
            ctx.window.repaint (scope.getBounds());
        scope.setBounds (header.headerScope);
    }
    // What follows runs only when the visibility changes, so a plain resize neither restarts the
    // display nor touches the feed.
    if (show == scope.isVisible())
        return;

    auto& settings = processor::settingsFacet (ctx.processor()).processorSettings();
    scope.setVisible (show);
    if (show)
    {
        // The feed goes on before the display starts; hiding takes the reverse order.
        settings.oscilloscopeOpen.store (true);
        scope.setStatus ({}, scope.getStatusColour());
        scope.startDisplay (16);
    }
    else
    {
        // An unset isVisualizerOpen callback counts as no open panel, so the feed then goes off.
        scope.stopDisplay();
        // Open Visualizer panels read the same feed: it stays on for them.
        if (! (scope.isVisualizerOpen && scope.isVisualizerOpen()))
            settings.oscilloscopeOpen.store (false);
    }
}

void LayoutStep::placeBody (const BodyLayout& body)
{
    auto& v = ctx.views;
    // Banner and playlist get bounds only while visible, so showing either one needs another
    // layout run.
    if (v.updateBanner.isVisible())
        v.updateBanner.setBounds (body.banner);
    if (v.playlist.isVisible())
        v.playlist.setBounds (body.playlist);

    // placeAddedViews() takes its area by value, so the loop below has to cut the bands off again.
    // It reads the heights just set there and skips hidden views in the same way, so both agree:
    // bands of 40 and 60 in an area of 500 leave the roll 400, starting 100 lower.
    auto rollArea = body.roll;
    placeAddedViews (rollArea);
    for (const auto& added : v.added)
        if (added.spec.placement == ViewPlacement::bodyBand && added.component->isVisible())
            rollArea.removeFromTop (added.component->getHeight());

    v.roll.setBounds (rollArea);
    v.statusBar.setBounds (body.statusBar);
    // Raised above the views it may touch, without taking the keyboard focus.
    v.statusBar.toFront (false);

    v.paramStrip.setBounds (body.strip);
    v.automationPanel.setBounds (body.automationPanel);
    v.synthView.setBounds (body.synthArea);
    // A floating shell that is hidden keeps its bounds; a docked or visible one gets the synth
    // area.
    if (! v.instrumentShell.isFloating || v.instrumentShell.isVisible())
        v.instrumentShell.setBounds (body.synthArea);
    // The remembered margin starts at -1, so the first margin of 0 or more is passed on.
    if (body.headerMargin != lastHeaderMargin)
    {
        lastHeaderMargin = body.headerMargin;
        v.synthView.setHeaderMargin (body.headerMargin);
    }
    ctx.parts.frame.placeGrips (body);
}

void LayoutStep::placeAddedViews (juce::Rectangle<int> body)
{
    const float s = ctx.scale();
    // The order of the added views matters: body is this method's own copy and shrinks with each
    // visible band, so a body view gets what the bands before it left.
    for (auto& added : ctx.views.added)
    {
        auto& c = *added.component;
        switch (added.spec.placement)
        {
            case ViewPlacement::overlay: c.setBounds (ctx.window.getLocalBounds()); break;
            case ViewPlacement::body: c.setBounds (body); break;
            case ViewPlacement::bodyBand:
            {
                // Limited to the height still free: a band asking for 50 with 30 left gets 30.
                // Without a bandHeight callback it gets 0.
                const int h = added.spec.bandHeight ? juce::jlimit (0, body.getHeight(), added.spec.bandHeight (body.getHeight(), s)) : 0;
                if (c.isVisible())
                    c.setBounds (body.removeFromTop (h));
                break;
            }
            // Floating views keep the place they have.
            case ViewPlacement::floating: break;
        }
    }
}

void LayoutStep::fillWithOverlays()
{
    // Overlays cover the whole window whatever the layout decides, so this can run before it.
    const auto all = ctx.window.getLocalBounds();
    for (auto* overlay : ctx.parts.openOverlays())
        overlay->setBounds (all);
}
} // namespace glimmerkey::editor
