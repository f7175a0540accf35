#include "pianoroll/paint/RollPaintRegistration.h"

#include "pianoroll/paint/RollPaintPasses.h"
#include "pianoroll/paint/ShadowPasses.h"

namespace glimmerkey::pianoroll
{
void registerRollPaintPasses (RollPaintPasses& passes)
{
    passes.bind ("keyboardShadow", drawKeyboardShadow);
    passes.bind ("headerShadow", drawHeaderShadow);
}
} // namespace glimmerkey::pianoroll
