#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/engines/StackSearchWork.h"

#include <optional>
#include <set>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollNotes;
class BackgroundStackedDuplicates;

/** The note menu's asks for stacked copies over the whole sketch, and its Remove duplicates. */
namespace stackedcopies
{
/** The roll's finder over the whole sketch, kept between asks (the menu asks as it works out
    where it opened, as it is built and as Remove duplicates runs) and asked for the notes and
    the choice as they are now: null while a search too big for the message thread goes on in a
    job (a later ask finds its answer). */
const BackgroundStackedDuplicates* wholeSketch (const RollContext& context);

/** The notes Remove duplicates takes away: for each extra copy the finder named (among `limit`
    when it is not empty), in list order, the first note of the list it lies on as a close copy
    (start and length each within 1/32 beat, its sounding pitch all along it) that is not taken
    yet; of the two, the ghosted one goes when only one is, else the extra copy. */
std::set<int> copiesToRemove (const RollNotes& notes, const NoteIdSet& extraCopies, const NoteIdSet& limit, StackSearchWork& work);

/** Takes the notes out of the sketch in one undo step and out of the selection; their count. */
int removeNotes (const RollContext& context, const std::set<int>& gone);

/** Removes the extra copies among `limit` (every note when empty) and says how many went: at
    once when the search fits in a frame's work, else in a job the status line shows ("Removing
    duplicate notes... 40 %  Esc to cancel") over the notes as they were asked; its removal is
    taken only into those notes (notes edited meanwhile are searched again), and a cancel
    leaves the sketch as it was. */
void removeDuplicates (const RollContext& context, const NoteIdSet& limit);
} // namespace stackedcopies
} // namespace glimmerkey::pianoroll
