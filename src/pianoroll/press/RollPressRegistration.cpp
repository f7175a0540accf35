#include "pianoroll/press/RollPressRegistration.h"

#include "pianoroll/press/QuickBarPress.h"
#include "pianoroll/press/RollPressRouter.h"
#include "pianoroll/press/RulerAndKeysPress.h"

namespace glimmerkey::pianoroll
{
void registerRollPresses (RollPressRouter& router)
{
    router.bind ("rulerAndKeys", pressRulerAndKeys);
    router.bind ("quickBar", pressQuickBar);
}
} // namespace glimmerkey::pianoroll
