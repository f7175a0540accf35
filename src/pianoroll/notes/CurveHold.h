#pragma once

#include "pianoroll/core/RollTicker.h"

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** Holding the Pencil still on a bent note: the press that grabs the note also selects the two
    pitch points around it and shows a filling ring; kept still for 1300 ms, the grab lets go of
    the note (nothing moved, no undo step) and the note is shown as a box of whole notes with its
    handles, ready to be stretched. Moving the pointer or letting go first ends the hold. */
namespace curveHold
{
inline constexpr std::uint32_t holdMs = 1300;
/** The pointer may wander this far before the hold counts as a move. */
inline constexpr float slackPx = 4.0f;

/** Arms the hold for a press on `note` (two pitch points or more) at `position` 0..1 along it. */
void arm (const RollContext& context, const model::NoteData& note, const RollPress& press, double position);
/** The timer's step: ends a hold that moved or was let go, and turns one kept long enough into
    the box of whole notes. */
TickResult tick (const RollContext& context);
} // namespace curveHold
} // namespace glimmerkey::pianoroll
