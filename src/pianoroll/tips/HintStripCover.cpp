#include "pianoroll/tips/HintStripCover.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cstring>

namespace glimmerkey::pianoroll::hintstrip
{
namespace
{
/** Cards and panels that lay their own rectangle out as a target. */
constexpr const char* cardTargets[] = { "noteDesignCard", "imageOverlayPanel", "synthSwapPanel", "helpPanel" };
} // namespace

juce::Rectangle<int> area (const RollSurface& surface)
{
    const auto g = surface.geometry();
    // It stops short of the column of round buttons at the grid's right edge (states, link, help).
    const float column = 24.0f * g.uiScale() + 12.0f * g.uiScale();
    return g.noteGridArea().withY (g.statusStripY()).withBottom (g.noteGridArea().getBottom()).withTrimmedRight (column).getSmallestIntegerContainer();
}

bool covered (const RollContext& context, const juce::Component& roll, juce::Rectangle<int> strip)
{
    const auto& state = context.state;
    const auto& panels = state.panels;
    if (panels.quickStartShown || panels.helpShown || panels.scanPanelShown || state.tool.expressionLaneInEdit != 0)
        return true;
    // A warning banner in the grid's middle is read whole while it shows: the strip waits.
    if (panels.warning.visible && panels.warning.alpha > 0.0f)
        return true;
    // A docked panel (the states panel) covers the strip only where it lies over it (below).
    for (const char* name : context.registries.modals.openNames (state))
        if (std::strcmp (name, "statesPanel") != 0)
            return true;

    const auto area = strip.toFloat();
    const auto& layout = context.surface.layout();
    for (const auto& docked : { layout.statesPanel, layout.auditionPanel, layout.linkPanel })
        if (docked.intersects (strip))
            return true;
    for (const auto* id : cardTargets)
        if (layout.boundsOf (id).intersects (area))
            return true;

    for (const auto* child : roll.getChildren())
        if (child->isVisible() && child->getBounds().intersects (strip))
            return true;
    return false;
}
} // namespace glimmerkey::pianoroll::hintstrip
