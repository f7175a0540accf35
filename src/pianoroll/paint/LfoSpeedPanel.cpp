/*
 * Lays out and paints the editor for an LFO's speed curve, and supplies the handles and value
 * label of its depth envelope points. The panel rectangle comes first, the lock buttons are
 * centred on its height, and drawLfoSpeedPanel takes both as given instead of working them out
 * again. Speed is read through speedAt for the curve as well as the cycle ticks, though the two
 * clamp it differently. The sync mode decides both how the ticks are aligned and which padlocks
 * show closed. The depth envelope functions share no state with the panel.
 */
#include "pianoroll/paint/LfoSpeedPanel.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/ThemeStore.h"
#include "theory/TuningLabels.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour handleOrange (0xfff97316);
constexpr const char* unlockedPadlock =
    "M5 11h14a2 2 0 0 1 2 2v7a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-7a2 2 0 0 1 2-2z M7 11V7a5 5 0 0 1 9.9-1";
constexpr const char* lockedPadlock =
    "M5 11h14a2 2 0 0 1 2 2v7a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-7a2 2 0 0 1 2-2z M7 11V7a5 5 0 0 1 10 0v4";

// An LFO without speed points runs at a constant speed of 1, so the envelope is not evaluated on
// an empty list.
double speedAt (const model::PitchLfo& lfo, double s) noexcept
{
    return lfo.speedPoints.empty() ? 1.0 : model::evaluateLfoEnvelope (lfo.speedPoints, s);
}

void drawLockButton (const RollPaintContext& c, juce::Rectangle<float> hit, bool locked)
{
    if (hit.isEmpty())
        return;
    auto& g = c.g;
    const auto accent2 = c.themes.accent2();
    const auto& hover = c.state.hover;
    // The hover area is 22 px wide, larger than both the 20 px body and the 16 px hit square, and
    // affects only the icon's brightness.
    const bool hovered = hover.mouseInside && juce::Rectangle<float> (22.0f, 22.0f).withCentre (hit.getCentre()).contains (hover.mouse);
    const auto body = juce::Rectangle<float> (20.0f, 20.0f).withCentre (hit.getCentre());
    g.setColour (controlFill);
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (locked ? at (accent2, 0.6f) : juce::Colour (0xff334155));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);
    const auto icon = locked ? accent2.brighter (hovered ? 0.5f : 0.15f)
                             : juce::Colour (hovered ? 0xffcbd5e1 : 0xff64748b);
    uikit::drawSvgPathIcon (g, locked ? lockedPadlock : unlockedPadlock,
                            juce::Rectangle<float> (13.0f, 13.0f).withCentre (hit.getCentre()), icon, 2.2f);
}
} // namespace

juce::Rectangle<float> lfoSpeedPanelBounds (float x0, float x1, float bandTop, float gridTop) noexcept
{
    // With bandTop 200 and gridTop 20 the panel starts at 168 - 48 = 120. With bandTop 60 the sum
    // gives -20, so the last limit puts it at 22; it then reaches down to 66 and overlaps the band
    // rather than leaving the grid.
    const float y = juce::jmax (juce::jmax (bandTop - 32.0f, gridTop + 1.0f) - 4.0f - 44.0f, gridTop + 2.0f);
    return { x0, y, juce::jmax (0.0f, x1 - x0), 44.0f };
}

LfoLockButtons lfoLockButtons (juce::Rectangle<float> panel, float x0, float x1, float K, float W) noexcept
{
    LfoLockButtons out;
    const float cy = panel.getCentreY();
    const float startWanted = x0 - 14.0f, endWanted = x1 + 14.0f;
    // With K = 60 the start button may not be centred left of 70. An x0 of 83.6 wants 69.6 and is
    // nudged to 70; an x0 of 83 wants 69, a full pixel off, and leaves the rectangle empty.
    const float start = juce::jmax (startWanted, K + 10.0f), end = juce::jmin (endWanted, W - 10.0f);
    if (std::abs (start - startWanted) <= 0.5f)
        out.start = juce::Rectangle<float> (16.0f, 16.0f).withCentre ({ start, cy });
    if (std::abs (end - endWanted) <= 0.5f)
        out.end = juce::Rectangle<float> (16.0f, 16.0f).withCentre ({ end, cy });
    return out;
}

std::vector<float> lfoCycleTicks (const model::PitchLfo& lfo)
{
    std::vector<float> ticks;
    double m = 1.0;
    if (! lfo.speedPoints.empty())
    {
        // m is the mean speed over the LFO, sampled at the middle of n equal slices and clamped as
        // in the tick loop below, so that cycles * m estimates the cycles really run.
        const int n = juce::jmax (1, model::lfoDensitySampleCount (lfo.speedPoints));
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum += juce::jlimit (0.01, 4.0, model::evaluateLfoEnvelope (lfo.speedPoints, (k + 0.5) / n));
        m = sum / n;
    }
    // The negated comparison also turns away a NaN mean, which would pass a plain m < 0.001 test.
    if (! (m >= 0.001) || ! std::isfinite (lfo.cycles))
        return ticks;
    double cycles = lfo.cycles, phase = 0.0;
    const int mode = juce::jmax (0, lfo.syncMode);
    if (mode == 1)
    {
        // Mode 1 shifts the phase so that a cycle ends at the LFO's end: 2.3 cycles at mean speed
        // 1 start at phase 0.7 and finish on 3. The small tolerances keep a total a hair above or
        // below a whole number from gaining almost a full cycle of phase.
        phase = std::ceil (cycles * m - 1.0e-6) - cycles * m;
        if (phase < 1.0e-6 || phase > 0.999999)
            phase = 0.0;
    }
    else if (mode >= 2)
    {
        // Dividing by the mean speed cancels the envelope's effect on the total: 3 cycles at mean
        // 0.5 become 6, which at half speed again complete about 3.
        cycles /= m;
    }
    double T = 0.0;
    double next = std::floor (phase) + 1.0;
    // T accumulates speed over 96 slices, and a tick falls at the end of the slice in which a
    // whole cycle is completed. Four cycles at speed 1 give ticks at slices 24, 48, 72 and 96, so
    // 0.25 to 1.0; the LFO's start gets none.
    for (int v = 1; v <= 96; ++v)
    {
        T += juce::jlimit (0.01, 4.0, speedAt (lfo, (v - 0.5) / 96.0)) / 96.0;
        // The sum of 96 steps misses a whole number by a rounding error at the very end.
        while (next < 513.0 && cycles * T + phase >= next - 1.0e-9)
        {
            // One slice can complete several cycles, which then share a position. The limit on
            // next stops the list at 512 ticks, however large the cycle count.
            ticks.push_back ((float) v / 96.0f);
            next += 1.0;
        }
    }
    return ticks;
}

void drawLfoSpeedPanel (const RollPaintContext& c, const model::PitchLfo& lfo, juce::Rectangle<float> panel,
                        const LfoLockButtons& locks)
{
    auto& g = c.g;
    const auto accent2 = c.themes.accent2();
    g.setColour (controlFill);
    g.fillRoundedRectangle (panel.expanded (2.0f), 3.0f);
    g.setColour (at (accent2, 0.5f));
    g.drawRoundedRectangle (panel.expanded (2.0f), 3.0f, 1.0f);

    const float left = panel.getX(), width = panel.getWidth(), bottom = panel.getBottom(), height = panel.getHeight();
    juce::Path curve;
    for (int k = 0; k <= 64; ++k)
    {
        const double s = k / 64.0;
        // The picture covers speeds 0 to 1, while the ticks count up to 4. A speed of 2 therefore
        // draws flat along the top edge but still packs the ticks closer.
        const float v = (float) juce::jlimit (0.0, 1.0, speedAt (lfo, s));
        const juce::Point<float> p (left + (float) s * width, bottom - v * height);
        if (k == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    // The fill closes a copy, so the stroke below follows the open curve and not the panel's sides
    // and bottom.
    juce::Path area (curve);
    area.lineTo (left + width, bottom);
    area.lineTo (left, bottom);
    area.closeSubPath();
    g.setColour (at (accent2, 0.1f));
    g.fillPath (area);
    g.setColour (at (accent2, 0.95f));
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));

    g.setColour (at (accent2, 0.85f));
    for (const float f : lfoCycleTicks (lfo))
        g.drawLine (left + f * width, bottom - 8.0f, left + f * width, bottom, 1.6f);

    const int mode = juce::jmax (0, lfo.syncMode);
    // Mode 0 locks the start, 1 the end and 2 both.
    drawLockButton (c, locks.start, mode == 0 || mode == 2);
    drawLockButton (c, locks.end, mode == 1 || mode == 2);

    const int selected = c.state.lfo.selectedSpeedPoint;
    for (int i = 0; i < (int) lfo.speedPoints.size(); ++i)
    {
        const auto& p = lfo.speedPoints[(size_t) i];
        const juce::Point<float> at2 (left + (float) p.time * width, bottom - (float) juce::jlimit (0.0, 1.0, p.pitch) * height);
        if (! std::isfinite (at2.x) || ! std::isfinite (at2.y))
            continue;
        const bool isSelected = i == selected;
        g.setColour (at (juce::Colours::black, 0.65f));
        g.drawEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (at2), 2.4f);
        g.setColour (accent2.brighter (isSelected ? 0.5f : 0.2f));
        g.drawEllipse (juce::Rectangle<float> (10.4f, 10.4f).withCentre (at2), isSelected ? 2.4f : 1.8f);
        g.setColour (juce::Colours::white);
        g.fillEllipse (juce::Rectangle<float> (3.6f, 3.6f).withCentre (at2));
    }
}

void drawLfoEnvelopeHandles (juce::Graphics& g, const model::PitchLfo& lfo, int index, juce::Point<float> point, float M,
                             float rowHeight)
{
    const auto& p = lfo.depthPoints[(size_t) index];
    // The index is not checked here, so the caller must pass an existing point. Four zero offsets
    // mean the point has no handles.
    if (! (M > 1.0f) || (p.handleInX == 0.0 && p.handleInY == 0.0 && p.handleOutX == 0.0 && p.handleOutY == 0.0))
        return;
    // Handle offsets are fractions of the LFO's width and depth. With 20 px rows and a depth of 2,
    // a handleOutY of 0.5 lies 20 px above the point.
    const float depthPixels = rowHeight * (float) lfo.depth;
    juce::Point<float> handles[2];
    int count = 0;
    // The first point has no in handle and the last no out handle, since no curve runs there; a
    // lone point draws neither.
    if (index > 0)
        handles[count++] = { point.x + (float) p.handleInX * M, point.y - depthPixels * (float) p.handleInY };
    if (index + 1 < (int) lfo.depthPoints.size())
        handles[count++] = { point.x + (float) p.handleOutX * M, point.y - depthPixels * (float) p.handleOutY };
    for (int i = 0; i < count; ++i)
    {
        const auto h = handles[i];
        if (! std::isfinite (h.x) || ! std::isfinite (h.y))
            continue;
        g.setColour (at (handleOrange, 0.6f));
        drawCurveSegment (g, point, h, at (handleOrange, 0.6f), 1.2f, p.broken, 1.0f);
        g.setColour (at (juce::Colours::black, 0.45f));
        g.strokePath (uikit::diamondPath (h, 6.5f), juce::PathStrokeType (2.6f));
        g.setColour (handleOrange);
        g.strokePath (uikit::diamondPath (h, 5.85f), juce::PathStrokeType (1.8f));
    }
}

juce::String lfoEnvelopePointText (const model::PitchLfo& lfo, int index, bool cents)
{
    if (! juce::isPositiveAndBelow (index, (int) lfo.depthPoints.size()))
        return {};
    // The point's value is a signed fraction of the depth: -0.5 at depth 1 reads "-0.50 st", or is
    // passed on as -50 cents.
    const double v = lfo.depthPoints[(size_t) index].pitch * lfo.depth;
    return cents ? theory::signedCentsText (v * 100.0) : juce::String (v, 2) + " st";
}
} // namespace glimmerkey::pianoroll
