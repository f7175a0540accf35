#pragma once

#include "model/NoteData.h"

namespace glimmerkey::pianoroll
{
/** What the roll keeps of the LFO generator between its sessions: the LFO of the last Apply or
    Bake, the template of quick LFO. */
struct LfoGeneratorState
{
    model::PitchLfo lastLfo;
    bool hasLastLfo = false;
};
} // namespace glimmerkey::pianoroll
