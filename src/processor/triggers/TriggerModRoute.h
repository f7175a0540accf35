#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::processor
{
/** Where a trigger modulation route reads its value. */
enum class RouteSource : int
{
    pitchBend = 1,        ///< 0..16383
    channelPressure = 2,  ///< 0..127
    slide = 3,            ///< CC74, 0..127
    channelOneBend = 4,   ///< pitch bend of MIDI channel 1, 0..16383
    controller = 5,       ///< the route's controller number, 0..127
    velocity = 6          ///< velocity of the last note-on, 0..127
};

/** What a trigger modulation route changes. `controller` is sent by the block path. */
enum class RouteTarget : int
{
    pitch = 1,
    pressure = 2,
    slide = 3,
    controller = 4,
    velocity = 5
};

/** A trigger modulation route as the MIDI trigger dialog edits it and the saved state stores it
    (attribute names in the comments). */
struct TriggerModRoute
{
    bool enabled = true;       ///< En
    int source = 0;            ///< Src, a RouteSource
    int controller = 1;        ///< CC, read by source kind 5
    int target = 0;            ///< Tgt, a RouteTarget
    int targetController = 1;  ///< TgtCC
    bool override = false;     ///< Ovr
    double anchor = 0.5;       ///< Anchor, a normalised source value
    int bind = 0;              ///< Bind
    int boundCue = -1;         ///< BndCue
    std::vector<model::AutomationPoint> curve; ///< Curve
    double outMin = -12.0;     ///< OutMin
    double outMax = 12.0;      ///< OutMax
    juce::String label;

    /** The output range that suits the target: -12..12 semitones for pitch, 0..127 for pressure,
        slide, a controller and velocity, 0..1 otherwise. */
    void resetOutputRange() noexcept
    {
        outMin = target == 1 ? -12.0 : 0.0;
        outMax = target == 1 ? 12.0 : (target >= 2 && target <= 5 ? 127.0 : 1.0);
    }

    /** The straight curve (0, 0) to (1, 1) a route gets when its saved curve is empty. */
    static std::vector<model::AutomationPoint> straightCurve()
    {
        model::AutomationPoint first, last;
        last.time = 1.0;
        last.value = 1.0;
        return { first, last };
    }
};
} // namespace glimmerkey::processor
