/*
 * Connects the sketch-states panel to the roll by registering its press handler, paint pass,
 * layout step and timer step. They share one StatesPanelState taken from the registries: painting
 * and layout capture a pointer to it, while presses look it up through the context. That object
 * must therefore stay at its address for as long as the registered functions can run.
 */
#include "pianoroll/states/StatesRegistration.h"

#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/states/SketchStateSwitching.h"
#include "pianoroll/states/StatesPanelLayout.h"
#include "pianoroll/states/StatesPanelPainting.h"
#include "pianoroll/states/StatesPanelPresses.h"
#include "pianoroll/states/StatesPanelState.h"

namespace glimmerkey::pianoroll
{
namespace
{
bool statesPanelShown (const RollState& state)
{
    return state.panels.statesPanelOpen && ! state.panels.helpShown;
}
} // namespace

void registerStates (RollRegistries& r)
{
    auto* panel = &r.folderStates.get<StatesPanelState>();
    r.folderStates.get<HeaderControlsState>().statesPanelPress = statesPanel::statesPanelMouseDown;

    // The docked states and audition panels lie over the grid's right side.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        const auto& layout = context.surface.layout();
        return layout.statesPanel.toFloat().contains (at) || layout.auditionPanel.toFloat().contains (at);
    });
    r.paintPasses.bind (
        "drawStatesPanel", [panel] (const RollPaintContext& c) { return drawStatesPanel (c, *panel); },
        [] (const RollPaintContext& c) { return statesPanelShown (c.state); });

    // A closed panel (or one under the help overlay) leaves an empty rectangle: it takes nothing.
    r.layoutSteps.add (
        "statesPanel",
        [panel] (const RollLayoutContext& c, RollLayout& layout) {
            // Cleared before the visibility test, so that a rectangle from an earlier layout
            // cannot go on covering the grid.
            layout.statesPanel = {};
            if (! statesPanelShown (c.state))
                return;
            const auto l = statesPanelLayout (c.geometry, panel->stateCount(), panel->dawHelpOpen);
            layout.statesPanel = l.panel.getSmallestIntegerContainer();
            layout.addTarget ("statesClose", l.close);
            layout.addTarget ("statesLog", l.log);
            layout.addTarget ("statesHelp", l.helpButton);
            // The index passed along equals the timing value that the pill stores.
            for (int i = 0; i < 3; ++i)
                layout.addTarget ("statesTiming", l.pills[(size_t) i], i);
            for (size_t i = 0; i < l.rows.size(); ++i)
                layout.addTarget ("stateRow", l.rows[i], (int) i);
        },
        [panel] (const RollLayoutContext& c, LayoutDigest& d) {
            // These are the inputs the step takes from the roll state and the panel; a new one
            // used above has to be added here too, or a change in it would go unnoticed.
            d.add (statesPanelShown (c.state));
            d.add (panel->stateCount());
            d.add (panel->dawHelpOpen);
        });

    // Runs whether or not the panel is open, since a queued or automated switch does not depend on
    // it being shown.
    r.timerSteps.bind ("stateSwitchWatch", [] (const RollContext& c) {
        sketchStates::pollStateSwitch (c);
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll
