/*
 * Routes presses on the header bar and its side buttons to the panels, menus and playback settings
 * they control. pressHeaderControls is the entry: it tries the side buttons, then leaves presses
 * outside the bar or on the tool strip to others, then tests the bar's controls one by one. Hits
 * are looked up by name in the surface's current layout, so a change that moves targets marks that
 * layout stale. Several actions are optional callbacks in HeaderControlsState, checked before each
 * call.
 */
#include "pianoroll/press/HeaderControlPresses.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/MenuPlacement.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// Item ids start at 1 because JUCE reports 0 when a menu is dismissed without a choice.
constexpr int timeSnappingItem = 1, pitchSnappingItem = 2;

HeaderControlsState& headerControlsOf (const RollContext& context)
{
    return context.registries.folderStates.get<HeaderControlsState>();
}

// A control that is absent from the layout, or present with empty bounds, simply does not hit, so
// callers need no check of their own for hidden controls.
bool hitsTarget (const RollLayout& layout, const char* id, juce::Point<float> at)
{
    const auto* target = layout.find (id);
    return target != nullptr && ! target->bounds.isEmpty() && target->bounds.contains (at);
}

/** A panel flag changed: the layout (docked panels, the help overlay's targets) follows it. */
void panelToggled (const RollContext& context, bool& flag)
{
    flag = ! flag;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void toggleHelpCard (const RollContext& context)
{
    // The callback may be unset; the layout is still marked stale and repainted.
    if (const auto& toggle = headerControlsOf (context).toggleHelpCard)
        toggle (context);
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

// These targets are tested wherever they lie, not just inside the header bar, because the caller
// runs this before its own height check.
bool pressSideButton (const RollContext& context, const RollPress& press)
{
    auto& panels = context.state.panels;
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    if (hitsTarget (layout, "helpButton", at))
    {
        toggleHelpCard (context);
        return true;
    }
    if (hitsTarget (layout, "statesButton", at))
    {
        panelToggled (context, panels.statesPanelOpen);
        return true;
    }
    // The open states panel is asked before the link button. If it has no handler or declines the
    // press, the tests continue, and the press may still reach the link button or the bar.
    if (panels.statesPanelOpen && layout.statesPanel.toFloat().contains (at))
    {
        const auto& statesPress = headerControlsOf (context).statesPanelPress;
        if (statesPress && statesPress (context, press))
        {
            context.host.repaintRoll();
            return true;
        }
    }
    if (hitsTarget (layout, "linkButton", at))
    {
        panelToggled (context, panels.linkPanelOpen);
        return true;
    }
    return false;
}

void showSnappingMenu (const RollContext& context, juce::Rectangle<float> pill)
{
    showSnappingMenuAt (context, pill.getBottomLeft());
}
} // namespace

// Keeps the roll's own mode and the processor's settings in step; without a processor just the
// roll's mode changes. Mode 1 turns the trigger on and any other mode turns it off. The output is
// enabled last, after the mode is stored, so choosing a mode also ends an earlier OFF.
void choosePlaybackMode (const RollContext& context, int mode)
{
    context.state.tool.playbackMode = mode;
    if (auto* p = processor::settingsFacet (context.services.processor))
    {
        auto& settings = p->processorSettings();
        settings.triggerEnabled.exchange (mode == 1);
        settings.playbackMode.exchange (mode);
        settings.outputEnabled.exchange (true);
    }
    context.host.repaintRoll();
}

// The point is in the roll component's coordinates, while menu placement needs screen coordinates,
// so it is converted and passed as a 1 x 1 area. Without a roll component the menu keeps its
// default placement.
void showSnappingMenuAt (const RollContext& context, juce::Point<float> at)
{
    auto menu = snappingMenu (context.state.grid);
    auto options = juce::PopupMenu::Options().withMinimumWidth (180);
    if (auto* roll = context.hooks.rollComponent())
    {
        const auto corner = roll->localPointToGlobal (at.roundToInt());
        options = uikit::menuPlacement::besideArea (menu, { corner.x, corner.y, 1, 1 }, roll, options);
    }
    // The menu answers later, so the callback works on the context it is handed then and captures
    // nothing from this call. The else branch stands for pitch snapping, which holds as long as
    // the id list has just these two entries; a third item would need its own case.
    auto callback = menuCallbacks::forMenu (later::RollRef (context), { timeSnappingItem, pitchSnappingItem },
                                            [] (const RollContext& c, int chosen) {
                                                auto& grid = c.state.grid;
                                                if (chosen == timeSnappingItem)
                                                    grid.timeSnap = ! grid.timeSnap;
                                                else
                                                    grid.pitchSnap = ! grid.pitchSnap;
                                                c.host.repaintRoll();
                                            });
    // A presenter, when set, takes the place of JUCE's own asynchronous menu. The callback is
    // moved, so exactly one of the two branches may receive it.
    if (const auto& present = headerControlsOf (context).present)
        present (menu, options, std::move (callback));
    else
        menu.showMenuAsync (options, std::move (callback));
}

namespace
{
// Mode 1 toggles the trigger panel, so a second press closes it; other modes open the playback
// settings. The roll's mode decides, not the output switch: after TRIGGER and then OFF, this still
// leads to the trigger panel.
void openSettings (const RollContext& context)
{
    if (context.state.tool.playbackMode == 1)
        triggerPanel::toggleTriggerPanel (context);
    else
        playbacksettings::open (context);
    context.host.repaintRoll();
}

/** The header bar's controls in the order they are tested; false when none is under the press. */
bool pressPlaybackBarControl (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    // May be null; OFF then changes nothing but is still taken and repainted.
    auto* processor = processor::settingsFacet (context.services.processor);

    if (hitsTarget (layout, "spaceToggle", at))
    {
        state.tool.spaceBarDrivesHost = ! state.tool.spaceBarDrivesHost;
        context.host.repaintRoll();
        return true;
    }
    if (hitsTarget (layout, "playbackAuto", at))
    {
        choosePlaybackMode (context, 0);
        return true;
    }
    if (hitsTarget (layout, "playbackTrigger", at))
    {
        choosePlaybackMode (context, 1);
        return true;
    }
    if (hitsTarget (layout, "playbackOff", at))
    {
        // The mode stays, so AUTO or TRIGGER later turns the output on again in it.
        if (processor != nullptr)
            processor->processorSettings().outputEnabled.exchange (false);
        context.host.repaintRoll();
        return true;
    }
    if (hitsTarget (layout, "playbackSettings", at))
    {
        openSettings (context);
        return true;
    }
    if (hitsTarget (layout, "tuningPill", at))
    {
        tuningactions::openModal (context);
        return true;
    }
    if (hitsTarget (layout, "groovePill", at))
    {
        // Even with no callback set the press is taken, so it does not fall through to whatever
        // else would handle it.
        if (const auto& open = headerControlsOf (context).openGrooveDialog)
            open (context);
        context.host.repaintRoll();
        return true;
    }
    if (hitsTarget (layout, "snappingPill", at))
    {
        showSnappingMenu (context, layout.boundsOf ("snappingPill"));
        context.host.repaintRoll();
        return true;
    }
    if (hitsTarget (layout, "scalePill", at))
    {
        if (auto* roll = context.hooks.rollComponent())
            scalehighlight::open (context, *roll);
        context.host.repaintRoll();
        return true;
    }
    if (hitsTarget (layout, "gridSettingsButton", at))
    {
        if (const auto& open = headerControlsOf (context).openGridSettingsMenu)
            open (context, layout.boundsOf ("gridSettingsButton"));
        context.host.repaintRoll();
        return true;
    }
    // An empty spot on the bar; the caller still tests the help button and then takes the press.
    return false;
}
} // namespace

// Built afresh for each showing, so the labels carry the current state. The ids must match those
// handed to the menu's callback.
juce::PopupMenu snappingMenu (const RollGridState& grid)
{
    const auto onOff = [] (bool on) { return juce::String (on ? "(On)" : "(Off)"); };
    juce::PopupMenu menu;
    menu.addItem (timeSnappingItem, "Time Snapping  " + onOff (grid.timeSnap));
    menu.addItem (pitchSnappingItem, "Pitch Snapping  " + onOff (grid.pitchSnap));
    return menu;
}

bool pressHeaderControls (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    // With the help shown, the side buttons and the states panel are skipped and the bar alone
    // answers. Otherwise a help button press ends here, so the later test of the same button
    // cannot toggle the card a second time.
    if (! state.panels.helpShown && pressSideButton (context, press))
        return true;

    // The header bar, less its tool strip (whose presses go on to the tool pills).
    const auto& layout = context.surface.layout();
    // The bar covers y from 0 up to but not including its height, so with a height of 40 a press
    // at 40 belongs to what lies below.
    if (press.y < 0.0f || press.y >= (float) state.header.toolbarHeight || layout.transport.contains (press.x, press.y))
        return false;
    if (pressPlaybackBarControl (context, press))
        return true;
    // The help button answers here even while the shortcuts panel is open.
    if (hitsTarget (layout, "helpButton", press.point()))
        toggleHelpCard (context);
    // Presses on empty parts of the bar are taken as well, so they do not act on anything behind
    // it.
    return true;
}
} // namespace glimmerkey::pianoroll
