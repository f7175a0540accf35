#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A press whose pointer stays this close (rounded pixels) to where it went down is a click. */
inline constexpr int clickDistancePx = 4;

/** Whether the pointer has left the click distance of the press: now, or at any drag step since
    the press (the drags' largest distance, RollGestureState::maxDragDistance). A release that has
    not is a click, never a drag. */
bool movedPastClick (const RollContext& context, juce::Point<float> pressPoint, const RollPress& pointer);
} // namespace glimmerkey::pianoroll
