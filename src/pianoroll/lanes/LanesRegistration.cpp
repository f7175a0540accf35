#include "pianoroll/lanes/LanesRegistration.h"

#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
void registerLanes (RollRegistries&)
{
}
} // namespace glimmerkey::pianoroll
