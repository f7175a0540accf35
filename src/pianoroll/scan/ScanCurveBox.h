#pragma once

#include "pianoroll/core/RollGestureKind.h"
#include "pianoroll/core/RollPress.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

inline constexpr RollGestureKind scanCurvePointKind { "scanCurvePoint", false, false };
inline constexpr RollGestureKind scanGradientStopKind { "scanGradientStop", false, false };

/** The LOOK tab's level-curve box and the colour strip along its bottom: adding, dragging and
    removing the custom curve's points and the custom gradient's stops. */
namespace scanCurveBox
{
/** The plot area of a curve box and its colour strip. */
juce::Rectangle<float> plotOf (juce::Rectangle<float> box, float scale);
juce::Rectangle<float> stripOf (juce::Rectangle<float> box, float scale);

/** A left press in the box (true when taken); it may start a drag. */
bool press (const RollContext& context, juce::Rectangle<float> box, float scale, const RollPress& press);
/** A right press in the box: removes the stop or the inner curve point under it. */
bool rightPress (const RollContext& context, juce::Rectangle<float> box, float scale, const RollPress& press);
} // namespace scanCurveBox
} // namespace glimmerkey::pianoroll
