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
    /** While the generator is open on a pitch span: renders against the range curve the roll
        reshaped (`points`, the span's interior edited). `delta` is +1 when point `at` was
        inserted, -1 when it was removed, 0 when a point moved. */
    std::function<void (const std::vector<model::PitchPoint>& points, int at, int delta)> editRange;
    /** Opens the generator on a note's pitch LFO (the LFO's own button on the note). */
    std::function<void (int noteId, int lfoIndex)> openOnLfo;
    /** Opens the generator over the note's points first..last: for a new LFO when `editIndex` is
        -1 (the point menu, the note menu's "LFO..."), else on that LFO of the note (the note
        menu's "Edit LFO..."). */
    std::function<void (int noteId, int first, int last, int editIndex)> openOnSpan;
};
} // namespace glimmerkey::pianoroll
