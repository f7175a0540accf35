#pragma once

#include "model/NoteData.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"

#include <functional>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

namespace quickChop
{
/** The slice boundaries of the remembered chop over its range: slices + 1 fractions from 0 to 1,
    evenly timed and warped by the speed curve (straight segments; empty or one point is flat).
    Empty when the speed curve leaves no time at all. */
std::vector<double> boundaries (const LastChop& chop);

/** The plain notes a note bakes into under the remembered chop over its range r0..r1 (fractions
    of the note): the part before the range, one note per slice shortened by the gap, the part
    after. The notes carry what every part of a chopped note carries (model::inheritChoppedNote:
    the source's pitch, how it sounds and how it looks), the velocity scaled by the velocity
    curve; ids are left for the sequence. */
std::vector<model::NoteData> chopNote (const model::NoteData& source, const LastChop& chop, const std::vector<double>& cuts,
                                       double r0, double r1);

/** Bakes `chop` of the whole of each note of `chosen` here, as one undo step; the new notes are
    selected. Refused with the note limit's message when the parts would pass it. */
void chopNotes (const RollContext& context, const std::set<int>& chosen, const LastChop& chop);

/** Repeats the last chop on the selected notes and bakes it, as one undo step; the new notes are
    selected. Before any chop was saved it opens the chop generator instead (`openDialog`). A big
    selection is chopped in a job (quickChopJob). */
void repeatLastChop (const RollContext& context, const std::function<void()>& openDialog);
} // namespace quickChop
} // namespace glimmerkey::pianoroll
