#include "pianoroll/keys/KeysRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/keys/RollCommandTable.h"

namespace glimmerkey::pianoroll
{
void registerKeys (RollRegistries& r)
{
    registerCoreCommands (r.commands);
}
} // namespace glimmerkey::pianoroll
