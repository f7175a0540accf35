#pragma once

namespace glimmerkey::pianoroll
{
/** What kind of drag a gesture is. Each gesture type names its kind once, as a constant beside
    the gesture, and registers it from its folder; code that must know what is being dragged asks
    the kind (`editsNoteTiming`), never a number. */
struct RollGestureKind
{
    /** Unique among the roll's gesture kinds ("playStartDrag", "noteMove"...). */
    const char* name = "";
    /** The drag moves or resizes notes in time: the audio side holds its note timing steady
        while it runs. */
    bool editsNoteTiming = false;
    /** The drag shows the roll's drag cursor while it runs. */
    bool showsDragCursor = false;
    /** The drag reshapes the pressed note (its points, handles, length or LFOs): the note's smart
        copies follow at every drag event, not only once the drag has ended. */
    bool followedBySmartCopies = false;
    /** The repeat span and its buttons hide while it runs: the drag moves, sizes or picks the
        very notes and points the span would be drawn around. */
    bool hidesSegmentButtons = false;
};
} // namespace glimmerkey::pianoroll
