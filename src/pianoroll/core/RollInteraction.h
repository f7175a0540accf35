#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Whether the user is in the middle of something on the roll: a gesture of the roll's gesture
    slot, any press not yet released (the drags that panels, sliders, strokes and flags handle in
    their own drag steps included), or typing in one of the roll's inline text fields. The timer
    holds back what would change the roll under the user's hands meanwhile: the pull of a linked
    instance's notes and the count of the other instances. */
bool isInteracting (const RollContext& context);
} // namespace glimmerkey::pianoroll
