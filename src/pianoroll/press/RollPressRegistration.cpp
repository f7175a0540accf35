#include "pianoroll/press/RollPressRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/press/QuickBarPress.h"
#include "pianoroll/press/RulerAndKeysPress.h"
#include "pianoroll/press/ToolPillPress.h"

namespace glimmerkey::pianoroll
{
void registerPress (RollRegistries& r)
{
    auto& presses = r.presses;
    presses.bind ("toolPills", pressToolPill);
    presses.bind ("rulerAndKeys", pressRulerAndKeys);
    presses.bind ("quickBar", pressQuickBar);
}
} // namespace glimmerkey::pianoroll
