#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The Stamp tool's press in the grid: the panel and the custom chord editor first, then the
    "Add chord" button, selecting and moving notes, arming a chord placement and placing the
    chosen pattern. Declines presses on pitch points and their handles (they stay editable). */
bool pressStamp (const RollContext& context, const RollPress& press);

/** The Stamp tool's right press outside the panel: it releases a pending chord root on empty grid,
    otherwise it erases the note under the pointer. */
bool rightPressStamp (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
