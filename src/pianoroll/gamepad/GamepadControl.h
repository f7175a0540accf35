#pragma once

#include "platform/GamepadState.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the gamepad handling remembers between polls (a folder state of the roll). */
struct GamepadControlState
{
    std::int64_t dpadRepeatMs = 0;
    bool used = false; ///< the controller has been used since it connected
    int holdFrames = 0;
    int grabbedNoteId = -1;
    double grabbedStart = 0.0;
    int grabbedPitch = 0;
    int createdNoteId = -1;
    double createdBeat = 0.0;
    /** The undo depth right after the step that the edits of the current A hold belong to (the
        placed note's, or the one the first move of a grabbed note records); -1 before it. */
    int holdStepDepth = -1;
};

/** A game controller driving the roll in the stand-alone window: the left stick and the d-pad
    move a cursor over the grid, A places a note or grabs the one under the cursor (held, the
    d-pad then lengthens or moves it), B deletes the selection, the left trigger draws a box
    selection, the right stick zooms, the shoulders step through the tools, the stick clicks undo
    and redo, X plays, the touchpad click re-centres the sticks. */
namespace gamepadcontrol
{
/** The cursor's step in beats at a zoom of `pixelsPerBeat`. */
double stepFor (double pixelsPerBeat) noexcept;

/** One poll of the controller (a last one with `connected` false when it was pulled out). */
void handleFrame (const RollContext& context, const platform::GamepadState& pad, const platform::ButtonEdges& edges);
} // namespace gamepadcontrol
} // namespace glimmerkey::pianoroll
