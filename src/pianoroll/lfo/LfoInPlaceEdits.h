#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Edits of the pitch LFO open on its note, each one undo step: the note's LFOs follow (re-anchored)
    and the roll shows the result. */
namespace lfoInPlace
{
/** The open LFO (the one in envelope edit) of its note, or null. */
const model::PitchLfo* openLfo (const RollContext& context, const model::NoteData** note = nullptr);

/** The speed-lock mode a lock button leads to from `mode` (0 START, 1 END, 2 BOTH). */
int nextSpeedLock (int mode, int lockButton) noexcept;

/** Toggles the open LFO's lock button 0 (start) or 1 (end); the hint names the new mode. */
void toggleSpeedLock (const RollContext& context, int lockButton);

/** Mirrors the open LFO's wave shape vertically (the factory sine when it has none). */
void flipShape (const RollContext& context);

/** Stores a new depth or speed envelope of the open LFO as one undo step. */
void storeDepthEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points);
void storeSpeedEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points);

/** The same, inside an edit already open (a drag's transaction). */
void writeDepthEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points);
void writeSpeedEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points);
} // namespace lfoInPlace
} // namespace glimmerkey::pianoroll
