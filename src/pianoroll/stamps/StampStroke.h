#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/stamps/StampChordModel.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct StampState;

/** A Stamp-tool press that places a chord when it is released: where it started and on which
    root, and the chord length the tool remembers between strokes. Kept in the folder states. */
struct StampStrokeState
{
    bool active = false;
    double startBeat = 0.0;
    int rootNote = 60;
    /** Used for a stroke too short to say its own length. */
    double rememberedLength = 4.0;
    /** A note just given its chord (the first note a placement made) or whose chord build Escape
        turned down, and the settings it had then: it is not offered a chord build again until a
        setting changes. -1: none. */
    int chordRootId = -1;
    std::uint64_t chordHash = 0;
};

/** The release of a Stamp stroke: the chord from the stroke's start to the release (snapped; a
    stroke under a quarter beat uses the remembered length), one undo step, the new notes selected. */
ReleaseOutcome releaseStampStroke (const RollContext& context, const RollPress& release);
} // namespace glimmerkey::pianoroll
