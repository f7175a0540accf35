#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::pianoroll::camerapath
{
/** The camera path as the sketch's view keeps it: one point after another, separated by ";",
    each "beat,height,inX,inY,outX,outY,broken" (broken 0 or 1). */
juce::String toText (const std::vector<model::AutomationPoint>& points);

/** The path a saved text stands for: at most `maxPoints` points, each with finite numbers held
    inside the path's bounds, in beat order. A point that cannot be read is left out; the others
    are kept. */
std::vector<model::AutomationPoint> fromText (const juce::String& text);

/** A saved path holds no more points than this. */
inline constexpr int maxPoints = 4096;
} // namespace glimmerkey::pianoroll::camerapath
