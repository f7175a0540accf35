#include "pianoroll/stamps/StampsRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/stamps/StampStroke.h"

namespace glimmerkey::pianoroll
{
void registerStamps (RollRegistries& r)
{
    // The Stamp press that arms the stroke belongs to the Stamp tool's press slot ("stamp").
    r.releases.bind ("stampStroke", releaseStampStroke);
}
} // namespace glimmerkey::pianoroll
