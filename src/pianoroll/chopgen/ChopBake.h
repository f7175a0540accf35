#pragma once

#include "model/NoteData.h"
#include "model/NoteSequence.h"

#include <cstddef>
#include <functional>
#include <optional>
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
};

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
