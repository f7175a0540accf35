#include "pianoroll/press/RollPressRegistration.h"

#include "pianoroll/press/QuickBarPress.h"
#include "pianoroll/press/RollPressRouter.h"
#include "pianoroll/press/RulerAndKeysPress.h"
#include "pianoroll/press/ToolPillPress.h"

namespace glimmerkey::pianoroll
{
void registerRollPresses (RollPressRouter& router)
{
    router.bind ("toolPills", pressToolPill);
    router.bind ("rulerAndKeys", pressRulerAndKeys);
    router.bind ("quickBar", pressQuickBar);
}
} // namespace glimmerkey::pianoroll
