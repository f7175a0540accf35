#pragma once

namespace glimmerkey::pianoroll
{
/** Marks on the ruler: the time selection, whether the play-start marker is dragged and the trigger view. */
struct RollTimelineMarks
{
    bool selectionActive = false;
    double selectionStart = 0.0, selectionEnd = 0.0;
    bool closeButtonHovered = false;
    bool markerDragging = false;
    int viewMode = 0; ///< 1 = trigger view
    /** The bar playback starts from (the playback settings); the time before it is dimmed. */
    int playbackStartBar = 1;
    /** The beat of the last click or drag on the grid (the edit cursor). */
    double editCursorBeat = 0.0;
};
} // namespace glimmerkey::pianoroll
