#pragma once

#include "model/NoteData.h"
#include "model/NoteSequence.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll::chopBake
{
using NoteList = std::vector<model::NoteData>;

/** The plain notes a chopped note bakes into, their dense curves thinned (the pitch curve to
    within 0.02 semitone, the expression curves to within 0.01) so that baking leaves no more
    points than the shape needs; ids left 0. Nothing when the note is not chopped or its slices
    make none. */
std::optional<NoteList> thinnedPartsOf (const model::NoteData& note);

/** The parts a job baked for the notes of a chop session's snapshot before the bake is kept: per
    snapshot note, what it bakes into, with a cell made of each part for the sequence to keep
    (so that taking a whole big sketch's parts in copies none of them on the message thread). */
struct BakedAhead
{
    std::vector<std::optional<model::NoteSequence::BakedParts>> parts;
    /** The sequence's whole note list as the bake leaves it, made from its cells as the session
        opened (see gatherWhole): the parts are then moved into it, the k-th note's at
        `inWhole[k]` (first, count), and `parts[k]` only says whether it has any. */
    std::optional<model::NoteSequence::BakedList> whole;
    std::vector<std::pair<std::size_t, std::size_t>> inWhole;
    /** The whole list's new ids as the set the selection becomes (empty when not made), and
        whether the sequence took the whole list in. */
    std::set<int> madeIdSet;
    bool wholeTaken = false;
};

/** The parts of the k-th snapshot note as the bake takes them one by one (out of the whole list
    when they were moved there), or nothing when it has none. */
std::optional<model::NoteSequence::BakedParts> takePartsOf (BakedAhead& ahead, std::size_t k);

/** Makes `ahead.whole`: what NoteSequence::bakeChoppedNotes makes of `from` (the sequence's cells
    as the session opened on `snapshot`, `openedAs[k]` the cell of its k-th note there) with the
    parts `ahead` holds, numbered from `firstId` on, so that a sequence still holding `from` takes
    it in without moving a note. False, leaving `ahead` as it was, where the list would not be that
    bake's (a snapshot note not where it opened) or would copy more notes it keeps than the parts
    it makes, or without the memory for it. */
bool gatherWhole (BakedAhead& ahead, const model::NoteSequence::SharedNoteCells& from, const NoteList& snapshot,
                  const std::vector<const model::NoteData*>& openedAs, int firstId);

/** The parts of `note` with a cell made of each, for the sequence to keep as they are. */
std::optional<model::NoteSequence::BakedParts> partsWithCellsOf (const model::NoteData& note);

/** How far a bake away from the message thread got (0..1); false stops it. */
using CarryOn = std::function<bool (float done)>;

/** Per note of `snapshot`, its copy in `chopped` (found by id), or null where the chop made none. */
std::vector<const model::NoteData*> choppedCopiesOf (const NoteList& snapshot, const NoteList& chopped);

/** Bakes every note of `snapshot`, the k-th as `choppedOf[k]` holds it where that is not null,
    else as the snapshot holds it, on the shared helpers. False when `carryOn` stopped it. */
bool bakeAhead (const NoteList& snapshot, const std::vector<const model::NoteData*>& choppedOf, BakedAhead& out,
                const CarryOn& carryOn);
} // namespace glimmerkey::pianoroll::chopBake
