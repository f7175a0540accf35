#include "pianoroll/press/QuickBarPress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/press/QuickBarActions.h"
#include "prefs/Preferences.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
bool pressQuickBar (const RollContext& context, const RollPress& press)
{
    const auto* target = context.surface.layout().hitTest (press.point());
    if (target == nullptr || std::strncmp (target->id, "quickBar", 8) != 0)
        return false;
    auto& state = context.state;
    // The help card's close chip over the chevron is the card's: the bar stays as it is.
    if (std::strcmp (target->id, "quickBarChevron") == 0 && helpcard::isOpen (state)
        && helpcard::currentBoxes (context).close.contains (press.point()))
        return false;
    if (std::strcmp (target->id, "quickBarChevron") == 0 && press.mods.isLeftButtonDown())
    {
        state.panels.quickBarCollapsed = ! state.panels.quickBarCollapsed;
        state.quickBar.chevronHovered = false;
        state.layoutStale = true;
        if (auto* prefs = context.services.preferences)
        {
            prefs->quickBarCollapsed = state.panels.quickBarCollapsed;
            prefs->save();
        }
        context.host.repaintRoll();
        return true;
    }
    // The bar takes every press on it; its actions answer only the left button.
    if (! press.mods.isLeftButtonDown())
        return true;
    if (std::strcmp (target->id, "quickBarGear") == 0)
        quickBarActions::openSettings (context, state.quickBar.gearRow >= 0 ? state.quickBar.gearRow : target->index);
    else if (std::strcmp (target->id, "quickBarButton") == 0)
    {
        // With nothing selected a press on a row changes nothing and does not reach the notes below.
        if (quickBarActions::hasSelection (context))
            quickBarActions::run (context, target->index);
    }
    else if (std::strcmp (target->id, "quickBarFlip") == 0)
        quickBarActions::flip (context, target->index);
    return true;
}
} // namespace glimmerkey::pianoroll
