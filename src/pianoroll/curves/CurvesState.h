#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What the curve presses keep between presses: the last segment press (a second press close in
    time and place flattens the segment) and a segment click waiting for its release. */
struct CurvesState
{
    std::uint32_t lastSegmentPressMs = 0;
    float lastSegmentX = 0.0f, lastSegmentY = 0.0f;
    bool lastSegmentPressValid = false;
    int pendingSegmentNote = -1;
    int pendingSegmentIndex = -1;
};
} // namespace glimmerkey::pianoroll
