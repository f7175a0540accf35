#pragma once

#include "model/ChoppedPartsMemo.h"
#include "model/ExpandedNoteIds.h"
#include "model/NoteData.h"

#include <cstddef>
#include <vector>

namespace glimmerkey::model
{

/** Turns a note list into the notes that are actually played: every chopped note becomes its
    lead-in, its slices and its tail; other notes pass through unchanged. `out` is reused (its
    records are assigned over) and ends up holding exactly the expansion. Expanded notes take
    their ids from `ids` (see ExpandedNoteIds). Runs on the writer's side, never on the audio thread. */
void expandNotesForExport (const std::vector<NoteData>& notes, std::vector<NoteData>& out, ExpandedNoteIds& ids);

/** The same with ids that are unique within this one expansion. */
void expandNotesForExport (const std::vector<NoteData>& notes, std::vector<NoteData>& out);

/** The expansion into a fresh list (offline render, export). */
std::vector<NoteData> expandNotesForExport (const std::vector<NoteData>& notes);

/** Appends the notes one chopped note plays (its lead-in, slices and tail; the note itself when it
    has no slices) to `out`, with ids from `ids`. */
void appendChoppedNoteExpansion (const NoteData& chopped, std::vector<NoteData>& out, ExpandedNoteIds& ids);

/** `out` becomes what one chopped note plays, written over the records it holds (their curve
    storage is reused), with ids from `ids`. */
void expandChoppedNoteInto (const NoteData& chopped, std::vector<NoteData>& out, ExpandedNoteIds& ids);

/** expandChoppedNoteInto in two steps. The plan hands out the ids of the parts the chopped note
    plays, in order, and appends them and the parts' starts to `partIds` and `partStarts`; it
    returns how many parts there are. The write then makes the first records of `out`, which the
    caller has given at least that many, those parts with the planned ids, curves and all; the
    records after them are left as they are. The write reads
    only the note and writes only `out`'s records, so different notes may be written on different
    threads at once, while the ids are handed out in order on one.

    `out` holds nothing but what earlier writes left (or blank records): its records are then
    rewritten field by field instead of whole. */
size_t planChoppedNote (const NoteData& chopped, ExpandedNoteIds& ids, std::vector<int>& partIds,
                        std::vector<double>& partStarts);
void writeChoppedNote (const NoteData& chopped, std::vector<NoteData>& out, const int* partIds);

/** The same over records `memo` speaks for (what the last writes over them left); it is kept up to
    date. Bytes a record holds already are not written again. */
void writeChoppedNote (const NoteData& chopped, std::vector<NoteData>& out, const int* partIds, ChoppedPartsMemo& memo);

/** The most parts a chopped note may play: every slice its chop cuts, and the lead-in and tail
    around them (one extra besides: a bound, not a count). */
size_t mostChoppedParts (const NoteData& chopped) noexcept;

/** Copy-assigns the note over out[index] when that exists, else appends it; then advances index. */
void assignOrAppend (std::vector<NoteData>& out, size_t& index, const NoteData& note);

/** Velocity of a slice centred at x (0..1 of the chopped range), scaled by the velocity envelope. */
int chopSliceVelocity (const NoteData& source, double x);

/** Whether any note of the list is chopped (its expansion differs from the list). */
bool containsChoppedNotes (const std::vector<NoteData>& notes) noexcept;

} // namespace glimmerkey::model
