#pragma once

namespace glimmerkey::pianoroll
{
/** Marks on the ruler: the time selection, the dragged playback start marker and the trigger view. */
struct RollTimelineMarks
{
    bool selectionActive = false;
    double selectionStart = 0.0, selectionEnd = 0.0;
    bool closeButtonHovered = false;
    bool markerDragging = false;
    double startMarkerBeat = 0.0; ///< the playback start marker on the ruler
    int viewMode = 0; ///< 1 = trigger view
    /** The bar playback starts from (the playback settings); the time before it is dimmed. */
    int playbackStartBar = 1;
    /** The beat of the last click or drag on the grid (the edit cursor). */
    double editCursorBeat = 0.0;
};
} // namespace glimmerkey::pianoroll
