#pragma once

#include "model/NoteData.h"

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
    snapshot note, what it bakes into and whether that was made from the chop's result (the note
    the block or its group chopped) rather than from the snapshot's own note. */
struct BakedAhead
{
    std::vector<std::optional<NoteList>> parts;
    std::vector<char> fromChop;
};

/** How far a bake away from the message thread got (0..1); false stops it. */
using CarryOn = std::function<bool (float done)>;

/** Bakes every note of `snapshot`, each as `chopped` holds it when the chop made it, else as the
    snapshot holds it, on the shared helpers. False when `carryOn` stopped it. */
bool bakeAhead (const NoteList& snapshot, const NoteList& chopped, BakedAhead& out, const CarryOn& carryOn);
} // namespace glimmerkey::pianoroll::chopBake
