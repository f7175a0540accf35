#pragma once

#include "model/NoteData.h"

#include <functional>

namespace glimmerkey::pianoroll
{
/** What the roll keeps of the LFO generator between its sessions: the LFO of the last Apply or
    Bake, the template of quick LFO. */
struct LfoGeneratorState
{
    model::PitchLfo lastLfo;
    bool hasLastLfo = false;
    /** While a pitch-span generator is open: carries edits of the note made in the roll into it. */
    std::function<void()> followNote;
};
} // namespace glimmerkey::pianoroll
