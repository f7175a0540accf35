#pragma once

#include "model/Arrangement.h"
#include "model/ArrangementIdMap.h"

namespace glimmerkey::model
{
class NoteSequence;

/** Most notes one flatten writes; later notes are left out so a runaway arrangement (512 passes of
    long patterns on many tracks) cannot exhaust memory. */
constexpr int maxFlattenedNotes = 131072;

/** Flattens the clips of one kind (trigger clips when `triggerClips`, else note clips) into
    `target`: every unmuted clip on every unmuted track plays its pattern in passes; notes keep
    their ids from `idMap` across rebuilds. The target also receives the CC lanes of the pattern
    of the first clip of the first track. Returns the number of notes written. */
int flattenArrangement (ArrangementIdMap& idMap, Arrangement& arrangement, NoteSequence& target, bool triggerClips,
                        int maxNotes = maxFlattenedNotes);
} // namespace glimmerkey::model
