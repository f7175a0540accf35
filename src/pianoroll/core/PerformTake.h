#pragma once

#include <vector>

namespace glimmerkey::pianoroll
{
/** A take of the Perform tool: pitch and one expression value sampled along the playhead. */
struct PerformTake
{
    struct Sample
    {
        double beat = 0.0, pitch = 0.0, value = 0.0;
    };

    bool startRequested = false;
    bool recording = false;
    std::vector<Sample> samples;
    int auditionNote = -1;
    int lane = 0; ///< 0 none, 1 pressure, 2 slide, 3 pan
    double laneValue = 0.5;
};
} // namespace glimmerkey::pianoroll
