#pragma once

#include <cstddef>
#include <cstdint>

namespace glimmerkey::model
{

/** One point of a note's pitch curve. Times and handle x offsets are in note time (0 = note start,
    1 = note end); pitch and handle y offsets are semitones relative to the note's own pitch. */
struct PitchPoint
{
    double time = 0.0;
    double pitch = 0.0;
    double handleInX = 0.0, handleInY = 0.0;
    double handleOutX = 0.0, handleOutY = 0.0;
    bool broken = false;   ///< the two handles move independently
    bool original = false; ///< automatic end point that holds the curve to the note end
};

/** One point of an expression curve, an envelope or a CC-lane curve (values 0..1). */
struct AutomationPoint
{
    double time = 0.0;
    double value = 0.0;
    double handleInX = 0.0, handleInY = 0.0;
    double handleOutX = 0.0, handleOutY = 0.0;
    bool broken = false;
};

/** One colour stop of a note's own expression gradient. */
struct GradientStop
{
    float position = 0.0f;
    uint32_t colour = 0;
};

} // namespace glimmerkey::model
