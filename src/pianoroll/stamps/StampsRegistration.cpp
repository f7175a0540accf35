#include "pianoroll/stamps/StampsRegistration.h"

#include "pianoroll/core/RollRegistries.h"

namespace glimmerkey::pianoroll
{
void registerStamps (RollRegistries&)
{
}
} // namespace glimmerkey::pianoroll
