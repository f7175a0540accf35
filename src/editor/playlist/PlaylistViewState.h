#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::editor::playlist
{
/** A pattern row or an arm button where it was laid out. */
struct RowHit
{
    int patternId = -1;
    juce::Rectangle<float> bounds;
};

/** A clip box where it was laid out, with the unclipped x of its start and end. */
struct ClipHit
{
    int clipId = -1;
    int trackId = -1;
    juce::Rectangle<float> bounds;
    float startX = 0.0f;
    float endX = 0.0f;
};

enum class DragMode
{
    None = 0,
    MoveClip = 1,
    ResizeClipStart = 2,
    ResizeClipEnd = 3,
    Seek = 4,
    PlacePattern = 5,
    Pan = 6
};

/** Everything the playlist view remembers between calls: the view (scroll, zoom, play head), the
    selection, the gesture in progress and the hit rectangles of the last layout. Its parts share
    it by reference. */
struct PlaylistViewState
{
    // Hit rectangles, rebuilt by every layout (and so by every paint).
    std::vector<RowHit> patternRowHits;
    std::vector<RowHit> armButtonHits;
    juce::Rectangle<float> newPatternButton;
    std::vector<ClipHit> clipHits;

    // Placing a pattern dragged from the column.
    bool dropPreviewVisible = false;
    double dropBeat = 0.0;
    int draggedPatternId = -1;

    // Middle-button pan.
    float panStartX = 0.0f;
    double panStartScroll = 0.0;

    // The view.
    double scrollBeat = 0.0;
    double pixelsPerBeat = 24.0;
    double playheadBeat = -1.0;
    int selectedClipId = -1;

    // A clip gesture.
    DragMode dragMode = DragMode::None;
    double dragStartBeat = 0.0;
    double dragStartClipStart = 0.0;
    double dragStartClipLength = 0.0;
    double dragStartPatternOffset = 0.0;

    // The inline rename.
    int renamingPatternId = -1;
    int renamingClipId = -1;
};
} // namespace glimmerkey::editor::playlist
