#include "pianoroll/press/QuickBarPress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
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
    }
    return true;
}
} // namespace glimmerkey::pianoroll
