#include "pianoroll/pitchtext/PitchTextRegistration.h"

#include "pianoroll/pitchtext/SetPitchPanel.h"

namespace glimmerkey::pianoroll
{
void registerPitchText (RollRegistries& r)
{
    setPitchPanel::registerPanel (r);
}
} // namespace glimmerkey::pianoroll
