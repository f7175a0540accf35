/*
 * Connects the link panel to the roll by filling its registries: two modals, paint passes, a
 * layout step, mouse handlers and a timer step. Most callbacks work on one shared LinkPanelState.
 * Painting writes the panel's bounds there, and the layout step and the header tip's condition
 * read them afterwards, so both follow the last paint.
 */
#include "pianoroll/link/LinkRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/link/LinkPanel.h"
#include "pianoroll/link/LinkPanelPainting.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/tips/HeaderTip.h"
#include "processor/WindowFacets.h"

namespace glimmerkey::pianoroll
{
void registerLink (RollRegistries& r)
{
    // The lambdas below keep this raw pointer, so the state must stay in place for as long as the
    // registries can call them.
    auto* st = &r.folderStates.get<LinkPanelState>();

    RollModalRecord prompt;
    prompt.isOpen = [] (const RollState& s) { return s.overlays.synthSwap.open; };
    prompt.press = linkPanel::pressSynthPrompt;
    prompt.key = [] (const RollContext&, const juce::KeyPress&) { return false; };
    prompt.wheel = [] (const RollContext&, const RollWheel&) { return false; };
    // Escape answers as Cancel does.
    prompt.close = [st] (const RollContext& context) {
        context.state.overlays.synthSwap.open = false;
        // The open flag and the instance asked about belong together; clearing only the flag would
        // leave a pending instance behind a closed prompt.
        st->promptInstance = nullptr;
        context.state.layoutStale = true;
    };
    r.addModal ("synthLinkConfirm", std::move (prompt));

    RollModalRecord panel;
    panel.isOpen = [] (const RollState& s) { return s.panels.linkPanelOpen; };
    panel.press = linkPanel::pressLinkPanel;
    panel.key = [] (const RollContext&, const juce::KeyPress&) { return false; };
    panel.wheel = [] (const RollContext&, const RollWheel&) { return false; };
    panel.close = [] (const RollContext& context) {
        context.state.panels.linkPanelOpen = false;
        context.state.layoutStale = true;
    };
    panel.paintPass = "drawLinkPanel";
    panel.paint = [st] (const RollPaintContext& c) { return drawLinkPanel (c, *st); };
    r.addModal ("linkPanel", std::move (panel));
    // A tip anchored in the panel (its rows' EDIT buttons) is drawn again over it.
    r.paintPasses.bind ("headerTipOverLinkPanel", drawHeaderTip, [st] (const RollPaintContext& c) {
        // Closing the panel only lowers its flag and leaves lastBounds as it was, so the flag has
        // to be tested along with the bounds.
        return c.state.panels.linkPanelOpen && c.state.hover.tip.title.isNotEmpty() && st->lastBounds.intersects (c.state.hover.tip.area);
    });

    r.layoutSteps.add (
        "linkPanel",
        [st] (const RollLayoutContext& c, RollLayout& layout) {
            layout.linkPanel = c.state.panels.linkPanelOpen ? st->lastBounds.getSmallestIntegerContainer() : juce::Rectangle<int>();
        },
        [st] (const RollLayoutContext& c, LayoutDigest& d) {
            // The digest takes in what the step above depends on, so that opening, moving or
            // resizing the panel in height changes it. A new input to that step belongs here too.
            d.add (c.state.panels.linkPanelOpen);
            d.add (st->lastBounds.getX());
            d.add (st->lastBounds.getY());
            d.add (st->lastBounds.getHeight());
        });
    r.paintPasses.bind ("drawLinkedGhostNotes", [st] (const RollPaintContext& c) { return drawLinkedGhostNotes (c, *st); });
    r.paintPasses.bind ("drawLinkDragPreview", [st] (const RollPaintContext& c) { return drawLinkDragPreview (c, *st); });
    r.drags.bind ("linkMergeAndExport", linkPanel::dragLinkPanel);
    r.releases.bind ("linkMerge", linkPanel::releaseLinkPanel);
    r.doubleClicks.bind ("linkPanelName", linkPanel::doubleClickLinkName);
    // Edits made here reach the linked instance, and its own edits come back.
    r.timerSteps.bind ("linkedPull", [] (const RollContext& c) {
        linkPanel::syncEditLink (c);
        // The same default result is returned whatever the sync did.
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll
