#pragma once

#include "pianoroll/core/FoldedRows.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollState;

/** Every conversion between the roll's pixels and music: beats and x, pitches, rows and y (linear
    128 rows or folded rows), and the areas the grid, the band below it and the expression lanes
    take. A value computed from the state, the component's size and the folded rows; pure,
    copyable, and allocation-free to use.

    Rows: 128 MIDI rows with pitch 127 at the top, under a header T px high and right of a key
    column L px wide; row height h = (H - T) / (128 / zoomY) and pixels per beat q =
    (W - L) / (B / zoomX). When the grid has no room (H <= T, W <= L, a zoom that is not a positive
    number) h or q is 0 and the conversions back from pixels answer the scroll position instead of
    dividing by zero. */
class RollGeometry
{
public:
    /** What the geometry is computed from besides the state. */
    struct Inputs
    {
        int width = 0, height = 0;
        float uiScale = 1.0f;
        bool insidePluginHost = false;
    };

    RollGeometry() = default;
    RollGeometry (const RollState& state, const FoldedRows& folded, const Inputs& inputs) noexcept;

    /** The same view scrolled to `beats` and `rows` instead (a non-finite value keeps the scroll
        it had): a painter that lays its picture on whole pixels draws from it. */
    RollGeometry withScroll (float beats, float rows) const;

    //==============================================================================
    int width() const noexcept { return w; }
    int height() const noexcept { return hgt; }
    int keyboardWidth() const noexcept { return keysW; }
    int headerHeight() const noexcept { return headerH; }
    float uiScale() const noexcept { return scale; }
    /** A host (not the stand-alone wrapper) runs the plug-in. */
    bool insidePluginHost() const noexcept { return pluginHost; }
    /** Whether both axes have room for at least part of a row and a beat. */
    bool hasGrid() const noexcept { return rowH > 0.0f && ppb > 0.0f; }

    //==============================================================================
    // Vertical
    float rowHeight() const noexcept { return rowH; }
    float visibleRowCount() const noexcept { return visibleRows; }
    bool isFolded() const noexcept { return folded.isActive(); }
    const FoldedRows& foldedRows() const noexcept { return folded; }
    /** Folded row count, or 128. */
    int rowCount() const noexcept { return folded.isActive() ? folded.size() : 128; }
    int topRowPitch() const noexcept { return folded.isActive() ? folded.pitchOfRow (0) : 127; }
    int bottomRowPitch() const noexcept { return folded.isActive() ? folded.pitchOfRow (folded.size() - 1) : 0; }
    float scrollRows() const noexcept { return scrollY; }

    double pitchToRowPosition (double pitch) const noexcept;
    double rowPositionToPitch (double row) const noexcept;
    float pitchToY (double pitch) const noexcept;
    /** Top edge of an integer pitch's row. */
    float noteRowToY (int pitch) const noexcept;
    double yToPitch (float y) const noexcept;
    /** The row's pitch under y, 0..127. */
    int yToNoteNumber (float y) const noexcept;
    /** Linear: the fractional pitch plus one half (truncate it for the nearest row); folded: the
        row's pitch. */
    double yToNearestPitch (float y) const noexcept;
    float semitonesToPixels (double semitones) const noexcept { return (float) (-semitones) * rowH; }
    double pixelsToSemitones (float pixels) const noexcept { return rowH > 0.0f ? -pixels / rowH : 0.0; }
    float semitonesToPixelsAt (double pitch, double semitones) const noexcept;
    double pixelsToSemitonesAt (double pitch, float pixels) const noexcept;
    /** The pitch of a row index (0 = top), extrapolated one semitone per row beyond the rows. */
    int pitchAtRow (int index) const noexcept { return folded.pitchAtRow (index); }
    /** Whether y lies above the top row or below the bottom row. */
    bool isOutsideRows (float y) const noexcept;
    /** Bounds of the row scroll: a quarter of the visible rows beyond either end (their midpoint
        when the rows do not fill the view). */
    juce::Range<float> rowScrollRange() const noexcept;
    float clampRowScroll (float rows) const noexcept;

    //==============================================================================
    // Horizontal
    float pixelsPerBeat() const noexcept { return ppb; }
    int contentBeats() const noexcept { return beatSpan; }
    float visibleBeatCount() const noexcept { return visibleBeats; }
    float scrollBeats() const noexcept { return scrollX; }
    float beatToX (double beat) const noexcept;
    int beatToXInt (double beat) const noexcept;
    double xToBeat (float x) const noexcept;

    //==============================================================================
    // Areas
    /** The note grid: right of the keys, below the header, above the band and the open panel. */
    juce::Rectangle<float> noteGridArea() const noexcept;
    /** Smoothstep of the expression panel's open fraction. */
    float panelEase() const noexcept { return ease; }
    float modePillsY() const noexcept;
    float statusStripY() const noexcept;
    /** The expression lanes, below the band under the grid and its 18 px header strip. */
    juce::Rectangle<int> expressionLaneArea() const noexcept;
    int bandHeight() const noexcept { return bandH; }

private:
    int w = 0, hgt = 0, keysW = 46, headerH = 88;
    int beatSpan = 64;
    float zoomX = 2.0f, scrollX = 0.0f, zoomY = 5.12f, scrollY = 55.0f;
    float rowH = 0.0f, ppb = 0.0f, visibleRows = 25.0f, visibleBeats = 32.0f;
    float scale = 1.0f;
    bool pluginHost = false;
    float openFraction = 0.0f, ease = 0.0f;
    bool panelOpen = false;
    int panelH = 150, bandH = 40;
    /** The grid's least height (times the UI scale) beside an open expression panel. */
    static constexpr float minimumGridWithPanel = 120.0f;
    juce::Rectangle<int> pillStrip;
    FoldedRows folded;
};
} // namespace glimmerkey::pianoroll
