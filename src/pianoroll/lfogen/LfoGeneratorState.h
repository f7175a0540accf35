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
    /** While a generator is open: carries edits the user makes in the roll to the curve it works
        on (the note's pitch points, its expression curve, the CC lane) into its session. */
    std::function<void()> followEdits;
};
} // namespace glimmerkey::pianoroll
