#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::model
{

/** An LFO over a range of a CC lane (times in beats); `generatedPoints`, when not empty, replaces
    the lane curve inside the range. */
struct CCLaneLfo
{
    double startTime = 0.0;
    double endTime = 1.0;
    double startValue = 0.5;
    double endValue = 0.5;
    int startAnchor = -1; ///< index into the lane's points, -1 = none
    int endAnchor = -1;
    double cycles = 2.0;
    double depth = 2.0;
    bool tied = true;
    bool perpendicular = false;
    std::vector<PitchPoint> shapePoints;
    std::vector<PitchPoint> depthPoints;
    std::vector<PitchPoint> speedPoints;
    std::vector<AutomationPoint> generatedPoints;
};

/** A curve over absolute beats driving a MIDI controller, the pitch wheel (-1), channel pressure (-2)
    or mappable parameter k (-1000 - k). */
struct CCAutomationLane
{
    int laneId = 0;
    int controller = 0;
    int channel = 1; ///< 1..16; below 1 sends a controller on all 16 channels
    juce::String name;
    uint32_t colour = 0xff22c55e;
    std::vector<AutomationPoint> points; ///< times in beats, values 0..1
    std::vector<CCLaneLfo> lfos;
    double defaultValue = 0.5;

    /** The lane's value at a beat: the first LFO covering it with a rendered curve, else the
        points, else the default value. Allocation-free. */
    double valueAt (double beat) const noexcept;
};

} // namespace glimmerkey::model
