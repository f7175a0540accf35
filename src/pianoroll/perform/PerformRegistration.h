#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The Perform tool's press, its options panel (presses, slider drag, saving on release) and its
    overlay. The take's timer step, its release and its wheel and key live in core/, gestures/ and
    keys/. */
void registerPerform (RollRegistries& r);
} // namespace glimmerkey::pianoroll
