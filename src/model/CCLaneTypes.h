#pragma once

namespace glimmerkey::model
{
/** One controller value the lane renderer wants sent. */
struct CCLaneEvent
{
    int controller = 0; ///< 0..127, -1 pitch wheel, -2 channel pressure, -1000 - k mappable parameter k
    int channel = 1;    ///< 1..16, below 1 = all channels
    int value = 0;      ///< 0..127, 0..16383 for the pitch wheel, value x 1000 for a mappable parameter
};

/** A lane point as it was found: its index in the lane's points and its time in beats. */
struct CCLanePointRef
{
    int index = 0;
    double time = 0.0;
};
} // namespace glimmerkey::model
