#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Cutting notes along a line drawn across the roll: each note the line crosses is split in two
    where it crosses (on a bent note, where the line meets the drawn curve), optionally dropping
    one side of every cut. One undo step for the whole cut. */
namespace razor
{
enum class Keep
{
    both,      ///< only cut
    rightSide, ///< cut and delete the left pieces
    leftSide   ///< cut and delete the right pieces
};

/** Cuts along the line between two points in roll pixels; the number of notes cut. */
int cutNotesAlongLine (const RollContext& context, float x1, float y1, float x2, float y2, Keep keep = Keep::both);
} // namespace razor
} // namespace glimmerkey::pianoroll
