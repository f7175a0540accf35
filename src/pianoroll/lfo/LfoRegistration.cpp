#include "pianoroll/lfo/LfoRegistration.h"

#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
void registerLfo (RollRegistries&)
{
}
} // namespace glimmerkey::pianoroll
