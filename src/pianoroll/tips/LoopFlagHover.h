#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** The pointer over the loop's end flag at the top of the grid (or the hint flag of a roll without
    a loop): the hand, and the status line's hint of what a click and a drag do there. */
bool hoverLoopFlag (const RollContext& context, const RollPress& pointer);
void registerLoopFlagHover (RollRegistries& r);
} // namespace glimmerkey::pianoroll
