/*
 * Reduces zoom, scroll and component size to one row height and one pixels-per-beat value, which
 * the conversions then share. Vertical conversions pass through a row position counted from the
 * top: 127 - pitch in the linear view, or whatever FoldedRows answers when folding is active.
 * Unusable input is replaced during construction, so converting pixels back needs only a test for
 * zero before dividing. The area methods work upwards from the component's bottom edge, taking off
 * the band and the eased panel height.
 */
#include "pianoroll/core/RollGeometry.h"

#include "pianoroll/core/RollState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
bool isPositive (float v) noexcept
{
    return std::isfinite (v) && v > 0.0f;
}

float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

/** Rounds to nearest with halves away from zero. */
float roundHalfAway (float v) noexcept
{
    return std::round (v);
}

/** A float to an int without undefined behaviour for huge or non-finite values. */
int toIntClamped (double v, int low, int high) noexcept
{
    // NaN fails both range comparisons and would reach the cast without its own test; it answers
    // low.
    if (std::isnan (v) || v <= (double) low)
        return low;
    if (v >= (double) high)
        return high;
    return (int) v;
}
} // namespace

RollGeometry::RollGeometry (const RollState& state, const FoldedRows& foldedRows, const Inputs& in) noexcept
    : w (juce::jmax (0, in.width)),
      hgt (juce::jmax (0, in.height)),
      keysW (juce::jmax (0, state.header.keyboardWidth)),
      headerH (juce::jmax (0, state.header.headerHeight)),
      beatSpan (juce::jmax (1, state.view.contentBeats)),
      zoomX (state.view.zoomX),
      scrollX (finiteOr (state.view.scrollX, 0.0f)),
      zoomY (state.view.zoomY),
      scrollY (finiteOr (state.view.scrollY, 0.0f)),
      scale (isPositive (in.uiScale) ? in.uiScale : 1.0f),
      pluginHost (in.insidePluginHost),
      panelOpen (state.panels.expression.open),
      panelH (juce::jmax (0, state.panels.expression.height)),
      bandH (juce::jmax (0, state.panels.expression.bandHeight)),
      pillStrip (state.panels.expression.modePillStrip),
      folded (foldedRows)
{
    // Zoom 5.12 shows 128 / 5.12 = 25 rows; with 500 px below the header each is 20 px high.
    visibleRows = isPositive (zoomY) ? 128.0f / zoomY : 128.0f;
    visibleBeats = isPositive (zoomX) ? (float) beatSpan / zoomX : (float) beatSpan;
    const int gridHeightForRows = hgt - headerH;
    const int gridWidth = w - keysW;
    rowH = (isPositive (zoomY) && gridHeightForRows > 0) ? (float) gridHeightForRows / visibleRows : 0.0f;
    ppb = (isPositive (zoomX) && gridWidth > 0) ? (float) gridWidth / visibleBeats : 0.0f;
    // A huge zoom can make the visible count so small that the division overflows; zero then marks
    // the axis as having no room.
    if (! std::isfinite (rowH))
        rowH = 0.0f;
    if (! std::isfinite (ppb))
        ppb = 0.0f;

    openFraction = juce::jlimit (0.0f, 1.0f, finiteOr (state.panels.expression.progress, 0.0f));
    // Smoothstep: a quarter open gives 2.5 * 0.0625 = 0.156, half open gives 0.5.
    ease = (3.0f - 2.0f * openFraction) * openFraction * openFraction;

    // In a short roll the open panel gives up height before the grid does: the grid keeps room
    // for the buttons along its right edge (the quick bar's chevron above the side buttons).
    const int keptForGrid = (int) std::ceil (minimumGridWithPanel * scale);
    // At scale 1, height 400, header 88 and band 40 leave 400 - 88 - 40 - 18 - 120 = 134, so a
    // requested 150 px panel shrinks to 134.
    panelH = juce::jmax (0, juce::jmin (panelH, hgt - headerH - bandH - 18 - keptForGrid));
}

RollGeometry RollGeometry::withScroll (float beats, float rows) const
{
    // Row height and beat width do not depend on scroll, so the copied values stay valid.
    RollGeometry moved (*this);
    moved.scrollX = finiteOr (beats, scrollX);
    moved.scrollY = finiteOr (rows, scrollY);
    return moved;
}

//==============================================================================
double RollGeometry::pitchToRowPosition (double pitch) const noexcept
{
    if (folded.isActive())
        return folded.pitchToRowPosition (pitch);
    return 127.0 - pitch;
}

double RollGeometry::rowPositionToPitch (double row) const noexcept
{
    if (folded.isActive())
        return folded.rowPositionToPitch (row);
    return 127.0 - row;
}

float RollGeometry::pitchToY (double pitch) const noexcept
{
    if (folded.isActive())
        return (float) (folded.pitchToRowPosition (pitch) - scrollY) * rowH + (float) headerH;
    // With 20 px rows, scroll 55 and header 88, pitch 60 lies 12 rows down: 12 * 20 + 88 = 328,
    // its row's top edge.
    return rowH * (float) (127.0 - pitch - scrollY) + (float) headerH;
}

float RollGeometry::noteRowToY (int pitch) const noexcept
{
    if (folded.isActive())
        return pitchToY (pitch);
    return rowH * ((float) (127 - pitch) - scrollY) + (float) headerH;
}

double RollGeometry::yToPitch (float y) const noexcept
{
    const double rows = rowH > 0.0f ? (double) (y - (float) headerH) / rowH : 0.0;
    if (folded.isActive())
        return folded.rowPositionToPitch (rows + scrollY);
    return 127.0 - (rows + scrollY);
}

int RollGeometry::yToNoteNumber (float y) const noexcept
{
    const double rows = (rowH > 0.0f ? (double) ((y - (float) headerH) / rowH) : 0.0) + scrollY;
    if (folded.isActive())
    {
        const double k = std::floor (rows);
        // Written as a negated test so that NaN, like a negative row, answers the top row instead
        // of reaching the cast.
        if (! (k >= 0.0))
            return folded.pitchOfRow (0);
        if (k > folded.size() - 1)
            return folded.pitchOfRow (folded.size() - 1);
        return folded.pitchOfRow ((int) k);
    }
    // Truncation toward zero: a y up to a row above the top row still reads pitch 127.
    const int row = toIntClamped (rows, -1, 1000);
    // Row -1 would give 128 and row 1000 a negative pitch; the limit brings both back into 0..127.
    return juce::jlimit (0, 127, 127 - row);
}

double RollGeometry::yToNearestPitch (float y) const noexcept
{
    if (folded.isActive())
        return yToNoteNumber (y);
    // Whole pitches sit on top edges, so truncating this finds the nearest edge, not the row under
    // y: 15 px into pitch 60's 20 px row it gives 59, where yToNoteNumber() gives 60.
    return yToPitch (y) + 0.5;
}

float RollGeometry::semitonesToPixelsAt (double pitch, double semitones) const noexcept
{
    // Folded rows need not be a semitone apart, so the distance depends on the starting pitch and
    // both ends are converted.
    if (folded.isActive())
        return pitchToY (pitch + semitones) - pitchToY (pitch);
    return semitonesToPixels (semitones);
}

double RollGeometry::pixelsToSemitonesAt (double pitch, float pixels) const noexcept
{
    if (! folded.isActive())
        return pixelsToSemitones (pixels);
    if (rowH <= 0.0f)
        return 0.0;
    // Moves from the pitch's y by the pixels and converts back; y grows downwards, so positive
    // pixels lower the pitch.
    const double rows = (double) (pitchToY (pitch) + pixels - (float) headerH) / rowH + scrollY;
    return folded.rowPositionToPitch (rows) - pitch;
}

bool RollGeometry::isOutsideRows (float y) const noexcept
{
    // The bottom row's lower edge already counts as outside.
    return y < noteRowToY (topRowPitch()) || y >= noteRowToY (bottomRowPitch()) + rowH;
}

juce::Range<float> RollGeometry::rowScrollRange() const noexcept
{
    const float v = visibleRows;
    float low = -0.25f * v;
    float high = (float) rowCount() - v + 0.25f * v;
    // With 128 rows and 25 visible the range is -6.25 to 109.25. The bounds cross once the rows
    // fill less than half the view: 5 rows give -6.25 and -13.75, so both become -10, which
    // centres them.
    if (low > high)
        low = high = (low + high) * 0.5f;
    return { low, high };
}

float RollGeometry::clampRowScroll (float rows) const noexcept
{
    const auto range = rowScrollRange();
    // jlimit would pass NaN through. Either infinity also lands on the start, not on the nearer
    // end.
    if (! std::isfinite (rows))
        return range.getStart();
    return juce::jlimit (range.getStart(), range.getEnd(), rows);
}

//==============================================================================
float RollGeometry::beatToX (double beat) const noexcept
{
    return (float) ((double) ppb * (beat - scrollX)) + (float) keysW;
}

int RollGeometry::beatToXInt (double beat) const noexcept
{
    return toIntClamped (beatToX (beat), -1000000000, 1000000000);
}

double RollGeometry::xToBeat (float x) const noexcept
{
    if (ppb <= 0.0f)
        return scrollX;
    return (double) ((x - (float) keysW) / ppb + scrollX);
}

//==============================================================================
juce::Rectangle<float> RollGeometry::noteGridArea() const noexcept
{
    // Rounding keeps the grid's bottom on a whole pixel while the panel slides, so the int cast in
    // expressionLaneArea() loses nothing.
    const float panel = roundHalfAway (ease * (float) (panelH + 18));
    const float height = (float) (hgt - bandH - headerH) - panel;
    return { (float) keysW, (float) headerH, (float) juce::jmax (0, w - keysW), juce::jmax (0.0f, height) };
}

float RollGeometry::modePillsY() const noexcept
{
    const float s = scale;
    // Closed panel with a known strip: a box 22 px high (times the scale) is centred in it and its
    // last pixel row returned. A strip at y 560, 40 high, gives 9 + 560 + 21 = 590.
    if (! panelOpen && openFraction <= 0.001f && pillStrip.getWidth() > 0 && pillStrip.getHeight() > 0)
    {
        const int c = (int) (22.0f * s);
        return (float) ((pillStrip.getHeight() - c) / 2 + pillStrip.getY() + c - 1);
    }
    // Otherwise the gap below slides from e, at least 20 px, when closed to 8 px times the scale
    // when fully open, on top of the eased panel and band.
    const float e = juce::jmax (20.0f, 8.0f * s);
    return (float) hgt - roundHalfAway (ease * (float) (panelH + 18)) - ease * (float) bandH - (ease * (8.0f * s - e) + e);
}

float RollGeometry::statusStripY() const noexcept
{
    const float s = scale;
    const float k = pluginHost ? 4.0f * s + 24.0f * s : 0.0f;
    // Stacks upwards from the pills: 52 px above them at scale 1, or 80 inside a plug-in host,
    // which adds another 28.
    return modePillsY() - 24.0f * s - k - (4.0f * s + 24.0f * s);
}

juce::Rectangle<int> RollGeometry::expressionLaneArea() const noexcept
{
    const auto grid = noteGridArea();
    // The height is not eased, so the lanes slide instead of growing: fully open they end at the
    // component's bottom edge, closed they start 18 px below it.
    return { keysW, (int) grid.getBottom() + bandH + 18, juce::jmax (0, w - keysW), panelH };
}
} // namespace glimmerkey::pianoroll
