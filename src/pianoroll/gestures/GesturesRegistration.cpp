#include "pianoroll/gestures/GesturesRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/gestures/RollWheelRouter.h"

namespace glimmerkey::pianoroll
{
void registerGestures (RollRegistries& r)
{
    registerRollWheelSteps (r.wheelSteps);
}
} // namespace glimmerkey::pianoroll
