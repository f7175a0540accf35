#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** A gesture still running when a new press arrives lost its release (the button came up where
    the roll could not see it): it ends here, keeping what it did as its one undo step, and the
    press goes on. Never takes the press. */
bool resetStaleGesture (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
