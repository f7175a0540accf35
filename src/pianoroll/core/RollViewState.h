#pragma once

namespace glimmerkey::pianoroll
{
/** Where the roll looks: zoom and scroll on both axes and the length of its timeline. The row
    scroll counts rows from the top (row 0 = pitch 127 on the linear grid); the beat scroll is the
    beat at the grid's left edge. */
struct RollViewState
{
    /** A row scroll of exactly this value means "not placed yet": the first layout centres the
        view on pitch 72. Saved states carry it too, so it is kept as the stored value. */
    static constexpr float unplacedRowScroll = 55.0f;
    static constexpr int initialContentBeats = 64;
    static constexpr float defaultZoomX = 2.0f;
    static constexpr float defaultZoomY = 5.12f;

    float zoomX = defaultZoomX;    ///< beats across the grid = contentBeats / zoomX
    float zoomY = defaultZoomY;    ///< rows across the grid's height = 128 / zoomY
    float scrollX = 0.0f;          ///< beat at the grid's left edge
    float scrollY = unplacedRowScroll; ///< row position at the grid's top edge
    int contentBeats = initialContentBeats; ///< the timeline's length in beats (B)
    /** The timeline never shrinks below this while autoExpandTimeline is off. */
    int timelineHighWater = initialContentBeats;
    bool firstLayoutDone = false;

    /** The scroll kept while the follow camera moves the view, restored once after playback. */
    float followSavedScrollX = 0.0f;
    float followSavedScrollY = unplacedRowScroll;
    bool followRestored = true;
};
} // namespace glimmerkey::pianoroll
