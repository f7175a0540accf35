#pragma once

#include "pianoroll/core/NoteHitTests.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What the curve presses keep between presses: the last segment press (a second press close in
    time and place flattens the segment) a segment click waiting for its release, and the tail handle hovered. */
struct CurvesState
{
    std::uint32_t lastSegmentPressMs = 0;
    float lastSegmentX = 0.0f, lastSegmentY = 0.0f;
    bool lastSegmentPressValid = false;
    int pendingSegmentNote = -1;
    int pendingSegmentIndex = -1;
    /** The segment a plain left press armed; its release selects it. */
    hits::NotePart armedSegment;
    /** The note whose tail handle the Point tool hovers (-1 none). */
    int tailHandleNoteId = -1;
    /** When a double-click last added a pitch point: the click that follows cannot remove it. */
    std::uint32_t lastPointInsertMs = 0;
    bool lastPointInsertValid = false;
};
} // namespace glimmerkey::pianoroll
