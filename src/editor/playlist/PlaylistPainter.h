#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::model
{
class Arrangement;
}

namespace glimmerkey::editor::playlist
{
struct PlaylistViewState;
struct PlaylistPalette;
class PatternNoteCache;
class ClipPictureCache;

/** What a paint of the playlist needs besides its state: the arrangement (may be null), the size,
    the pattern the roll shows, the mouse position and the colours. */
struct PlaylistPaintInput
{
    const PlaylistViewState& state;
    model::Arrangement* arrangement;
    int width = 0, height = 0;
    int shownPatternId = -1;
    juce::Point<float> mouse;
    const PlaylistPalette& palette;
    PatternNoteCache& notes;
    /** Where clip pictures are kept between paints; null draws every clip afresh. */
    ClipPictureCache* pictures = nullptr;
};

/** Paints the playlist from the laid-out state: ruler and bar lines, track lanes with their clips
    (fill, take hatch, outline, pass marks, label, miniature notes), the drop preview, the pattern
    column and the play head. */
struct PlaylistPainter
{
    static void paint (juce::Graphics& g, const PlaylistPaintInput& in);

    static void paintRuler (juce::Graphics& g, const PlaylistPaintInput& in);
    static void paintLanes (juce::Graphics& g, const PlaylistPaintInput& in);
    static void paintDropPreview (juce::Graphics& g, const PlaylistPaintInput& in);
    static void paintPlayhead (juce::Graphics& g, const PlaylistPaintInput& in);
};
} // namespace glimmerkey::editor::playlist
