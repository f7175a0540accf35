/*
 * Tells a click from a drag by the present distance, rounded to whole pixels, or by the gesture's
 * largest one, so a pointer that returns to its start still counts as dragged.
 */
#include "pianoroll/core/PressClick.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll
{
bool movedPastClick (const RollContext& context, juce::Point<float> pressPoint, const RollPress& pointer)
{
    return juce::roundToInt (pointer.point().getDistanceFrom (pressPoint)) >= clickDistancePx
           || context.state.gesture.maxDragDistance >= (float) clickDistancePx;
}
} // namespace glimmerkey::pianoroll
