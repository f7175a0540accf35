/*
 * Draws an editable input-to-output curve and turns mouse gestures into edits of the model, which
 * holds the points and the bend of each segment. Gestures are hit-tested in screen pixels,
 * converted by fromScreen and applied to the model; publish() then copies the points to the bound
 * storage and sends samples to the listener, and the next paint maps the model back through
 * toScreen. At most one of dragPoint, bendSegment and dragMarker is set by a press, and it decides
 * what the drag moves. Painting also has a side effect the mouse code relies on: it places the
 * markers' hit boxes. A timer keeps the live level moving.
 */
#include "views/voice/CurvePad.h"

#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::views
{
CurvePad::CurvePad()
{
    // Ticks every 50 ms, so the level display refreshes about 20 times a second.
    startTimer (50);
}

// Counts as an edit: bound storage is overwritten and the listener is called, just as after a
// drag.
void CurvePad::setPoints (const std::array<float, 5>& xs, const std::array<float, 5>& ys)
{
    model.setFive (xs, ys);
    publish();
    repaint();
}

// Keeps a pointer to the caller's vector, which must therefore stay alive and in place as long as
// the pad may publish. Empty storage receives the current curve without a callback, since the
// curve itself has not changed. Filled storage replaces the curve, and publishing then writes back
// the points as the model holds them.
void CurvePad::bindStorage (std::vector<CurvePoint>& storage)
{
    bound = &storage;
    if (storage.empty())
    {
        storage = model.points();
        return;
    }
    model.adopt (storage);
    publish();
    repaint();
}

void CurvePad::publish()
{
    // Storage is updated before the callback, so a listener that reads it sees the new points.
    if (bound != nullptr)
        *bound = model.points();
    if (onCurveChanged)
    {
        const auto s = model.samples();
        // The samples are a local copy, valid for the length of the call; a listener that needs
        // them later must copy them.
        onCurveChanged (s.data(), (int) s.size());
    }
}

juce::Rectangle<float> CurvePad::plotArea() const noexcept
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The 9 pixels below the plot hold the level meter. With axis labels another 11 go to the
    // input caption, making 20, and 12 at the left to the output caption. The limits keep a tiny
    // pad from getting negative sizes.
    if (! showAxisLabels)
        return { 0.0f, 0.0f, w, std::max (h - 9.0f, 0.0f) };
    const float left = std::min (12.0f, w);
    return { left, 0.0f, std::max (w - left, 0.0f), std::max (h - 20.0f, 0.0f) };
}

juce::Rectangle<float> CurvePad::snapToggleArea() const noexcept
{
    const auto a = plotArea();
    return { a.getRight() - 34.0f, a.getBottom() - 14.0f, 32.0f, 12.0f };
}

// Maps 0..1 into the plot with a 6-pixel inset on every side, so the dots of points at the
// extremes are not cut off, and flips y because screen y grows downwards. In a plot 212 by 100 at
// the origin, (0.5, 1) lands at (106, 6).
juce::Point<float> CurvePad::toScreen (float x, float y) const noexcept
{
    const auto a = plotArea();
    return { a.getX() + 6.0f + (a.getWidth() - 12.0f) * x, a.getBottom() - 6.0f - (a.getHeight() - 12.0f) * y };
}

// The inverse of toScreen, limited to 0..1 so that a drag beyond the plot holds at its edge: in
// that same plot, y = -20 gives 114 / 88, which becomes 1. The divisors are at least 1, so a
// collapsed plot cannot cause a division by zero.
juce::Point<float> CurvePad::fromScreen (juce::Point<float> p) const noexcept
{
    const auto a = plotArea();
    const float x = (p.x - a.getX() - 6.0f) / std::max (a.getWidth() - 12.0f, 1.0f);
    const float y = (a.getBottom() - 6.0f - p.y) / std::max (a.getHeight() - 12.0f, 1.0f);
    return { juce::jlimit (0.0f, 1.0f, x), juce::jlimit (0.0f, 1.0f, y) };
}

// Returns the first point within the radius, in the model's order, which need not be the closest
// when two overlap; -1 means none.
int CurvePad::pointNear (juce::Point<float> p, float radius) const
{
    const auto& pts = model.points();
    for (int i = 0; i < (int) pts.size(); ++i)
        if (toScreen (pts[(size_t) i].x, pts[(size_t) i].y).getDistanceFrom (p) <= radius)
            return i;
    return -1;
}

// The index is that of the segment, which runs from point i to point i + 1, so both ends exist for
// every index returned.
int CurvePad::handleNear (juce::Point<float> p, float radius) const
{
    for (int i = 0; i + 1 < (int) model.points().size(); ++i)
    {
        const auto h = model.bendHandle (i);
        if (toScreen (h.x, h.y).getDistanceFrom (p) <= radius)
            return i;
    }
    return -1;
}

// Has no distance limit, so it returns -1 just when there are no points. On a tie the earlier
// point wins.
int CurvePad::nearestPoint (juce::Point<float> p) const
{
    int best = -1;
    float bestDistance = 1.0e9f;
    const auto& pts = model.points();
    for (int i = 0; i < (int) pts.size(); ++i)
    {
        const float d = toScreen (pts[(size_t) i].x, pts[(size_t) i].y).getDistanceFrom (p);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Publishes at every step, so the listener follows the drag live and is not left waiting for the
// release.
void CurvePad::moveTo (int i, juce::Point<float> p)
{
    const auto v = fromScreen (p);
    model.movePoint (i, v.x, v.y, snapToGrid);
    publish();
}

void CurvePad::mouseDown (const juce::MouseEvent& e)
{
    dragPoint = bendSegment = dragMarker = -1;
    const auto p = e.position;
    // The toggle lies over the plot's corner and is tested before all else, so a press there never
    // reaches a point beneath it.
    if (snapToggleArea().contains (p))
    {
        snapToGrid = ! snapToGrid;
        repaint();
        return;
    }
    if (e.mods.isRightButtonDown())
    {
        const int point = pointNear (p, 9.0f);
        // A press that removes no point, because none is near or the model refuses, can still
        // reset the bend of a handle within 12 pixels, a wider reach than the 8 a left press has.
        if (model.removeInner (point))
            publish();
        else if (const int seg = handleNear (p, 12.0f); seg >= 0)
        {
            model.setBend (seg, 0.0f);
            publish();
        }
        repaint();
        return;
    }
    // Markers can be grabbed just when there is both a source for their levels and a receiver for
    // their moves. The boxes tested are those of the last paint, and marker 0 wins where they
    // overlap.
    const bool markers = markerLevel != nullptr && onMarkerMoved != nullptr;
    if (markers && (markerHitBoxes[0].contains (p) || markerHitBoxes[1].contains (p)))
        dragMarker = markerHitBoxes[0].contains (p) ? 0 : 1;
    else if (const int point = pointNear (p, 9.0f); point >= 0)
        dragPoint = point;
    else if (const int seg = handleNear (p, 8.0f); seg >= 0)
    {
        bendSegment = seg;
        // The bend and the pointer's height at the press are kept so that the drag works from the
        // difference, and the bend does not jump when grabbed.
        bendStartValue = model.points()[(size_t) seg].bend;
        bendStartY = p.y;
    }
    else if (markers)
    {
        // The marker lines cross nearly the whole plot, so they are tried last; otherwise they
        // would block the points and handles lying near them.
        for (int m = 0; m < 2 && dragMarker < 0; ++m)
            if (std::abs (toScreen (0.0f, juce::jlimit (0.0f, 1.0f, markerLevel (m))).y - p.y) <= 5.0f)
                dragMarker = m;
    }
    // A press off every point takes the nearest one, but moves it only once the pointer drags:
    // moving it at the press would pull a point under the first click of every double-click
    // and so make adding a point impossible.
    const bool onPoint = dragPoint >= 0;
    // The second press of a double-click takes no distant point, so a small movement during it
    // cannot drag one away.
    if (dragPoint < 0 && bendSegment < 0 && dragMarker < 0 && e.getNumberOfClicks() < 2)
        dragPoint = nearestPoint (p);
    // A point pressed directly is centred on the pointer at once, which also applies the snap
    // setting.
    if (onPoint)
        moveTo (dragPoint, p);
    repaint();
}

void CurvePad::mouseDrag (const juce::MouseEvent& e)
{
    if (dragMarker >= 0 && onMarkerMoved)
        onMarkerMoved (dragMarker, fromScreen (e.position).y);
    else if (bendSegment >= 0)
    {
        const auto& pts = model.points();
        // The sign makes the bend follow the slope, with 70 pixels for a change of 1. From 0.2,
        // dragging 35 pixels down gives 0.7 on a rising or level segment and -0.3 on a falling
        // one.
        const float sign = pts[(size_t) bendSegment + 1].y >= pts[(size_t) bendSegment].y ? 1.0f : -1.0f;
        model.setBend (bendSegment, bendStartValue + (e.position.y - bendStartY) * sign / 70.0f);
        publish();
    }
    else if (dragPoint >= 0)
        moveTo (dragPoint, e.position);
    repaint();
}

void CurvePad::mouseUp (const juce::MouseEvent&)
{
    dragPoint = bendSegment = dragMarker = -1;
    repaint();
}

void CurvePad::mouseMove (const juce::MouseEvent& e)
{
    // Remembered for paint, where markerActive uses it to highlight a marker; without markers
    // nothing depends on it, so no repaint is needed.
    pointer = e.position;
    if (markerLevel)
        repaint();
}

void CurvePad::mouseExit (const juce::MouseEvent&)
{
    pointer.reset();
    if (markerLevel)
        repaint();
}

// Calls markerLevel without testing it, and calling an empty std::function throws, so callers must
// check that it is set.
float CurvePad::markerY (int m) const { return toScreen (0.0f, juce::jlimit (0.0f, 1.0f, markerLevel (m))).y; }

bool CurvePad::markerActive (int m) const
{
    // A dragged marker stays highlighted even when the pointer has run ahead of it or left the
    // pad.
    if (dragMarker == m)
        return true;
    if (! pointer.has_value() || ! markerLevel)
        return false;
    return std::abs (pointer->y - markerY (m)) <= 6.0f || markerHitBoxes[(size_t) m].contains (*pointer);
}

void CurvePad::paintMarkers (juce::Graphics& g, juce::Rectangle<float> a)
{
    const float ys[] = { markerY (0), markerY (1) };
    // The larger y is the lower line on screen. Below it the plot is shaded strongly, between the
    // two lines lightly; equal levels leave no band between them.
    const float lower = std::max (ys[0], ys[1]);
    g.setColour (juce::Colours::black.withAlpha (0.34f));
    g.fillRect (a.getX(), lower, a.getWidth(), a.getBottom() - lower);
    g.setColour (juce::Colours::black.withAlpha (0.16f));
    g.fillRect (a.getX(), std::min (ys[0], ys[1]), a.getWidth(), std::abs (ys[1] - ys[0]));
    const juce::Colour colours[] = { juce::Colour (0xff22c55e), juce::Colour (0xffeab308) };
    const char* captions[] = { "ON", "OFF" };
    const float dashes[] = { 3.0f, 3.0f };
    for (int m = 0; m < 2; ++m)
    {
        const float y = ys[m];
        // The caption sits above NOTE ON's line and below NOTE OFF's, unless that leaves the plot.
        float ly = m == 0 ? y - 12.0f : y + 2.0f;
        // A line close to the top has its caption moved below it: with the plot's top at 0, y = 10
        // puts it at 12, while y = 50 puts it at 38. In a plot so low that the line is also near
        // the bottom, it stays above.
        if (m == 0 && y < a.getY() + 13.0f)
            ly = y > a.getBottom() - 13.0f ? y - 12.0f : y + 2.0f;
        if (m == 1 && y > a.getBottom() - 13.0f)
            ly = y - 12.0f;
        // Near the bottom the caption moves left, clear of the snap toggle.
        const float lx = y > a.getBottom() - 26.0f ? a.getX() + 4.0f : a.getRight() - 46.0f;
        // Set before markerActive is asked, since that tests this very box; the other order would
        // judge the pointer by the previous frame's place. The margin around triangle and text
        // makes the caption easier to hit.
        markerHitBoxes[(size_t) m] = { lx - 3.0f, ly - 4.0f, 48.0f, 19.0f };
        const bool active = markerActive (m);
        const auto colour = colours[m];

        g.setColour (colour.withAlpha (active ? 0.95f : 0.3f));
        g.fillRect (a.getX() + 2.0f, y - (active ? 1.0f : 0.5f), a.getWidth() - 4.0f, active ? 2.0f : 1.0f);

        // The dashed line drops from the marker to the input at which the model says the curve
        // crosses its level.
        const float crossX = toScreen (model.crossing (juce::jlimit (0.0f, 1.0f, markerLevel (m))), 0.0f).x;
        g.setColour (colour.withAlpha (active ? 0.55f : 0.18f));
        g.drawDashedLine ({ crossX, y, crossX, a.getBottom() }, dashes, 2, 1.0f);

        juce::Path triangle;
        // The triangle points up for marker 0, whose apex is above its base, and down for marker
        // 1.
        const float apex = m == 0 ? ly + 2.0f : ly + 9.0f, base = m == 0 ? ly + 8.0f : ly + 3.0f;
        triangle.addTriangle (lx + 3.5f, apex, lx, base, lx + 7.0f, base);
        g.setColour (colour.withAlpha (active ? 0.95f : 0.55f));
        g.fillPath (triangle);
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText (captions[m], juce::Rectangle<float> (lx + 10.0f, ly, 32.0f, 11.0f), juce::Justification::centredLeft);
    }
}

void CurvePad::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (const int point = pointNear (e.position, 9.0f); point >= 0)
    {
        const auto pt = model.points()[(size_t) point];
        // Puts the point back on the diagonal, where output equals input: (0.5, 0.8) becomes (0.5,
        // 0.5). Snapping is off for this move, as the grid could pull it off the diagonal.
        model.movePoint (point, pt.x, pt.x, false);
        model.setBend (point, 0.0f);
    }
    else
    {
        const auto v = fromScreen (e.position);
        const int added = model.insert (v.x, v.y);
        // A negative index means no point was added, so there is nothing to publish.
        if (added < 0)
            return;
        dragPoint = added;
    }
    publish();
    repaint();
}

void CurvePad::timerCallback()
{
    if (! isVisible() || ! levelSource)
        return;
    // The peak jumps up with the level at once and falls by 6% a tick, to about 29% of its height
    // after a second of silence.
    peakLevel = std::max (peakLevel * 0.94f, juce::jlimit (0.0f, 1.0f, levelSource()));
    repaint();
}

void CurvePad::paint (juce::Graphics& g)
{
    const auto a = plotArea();
    // Read once, so the parts of a frame drawn from it agree. -1 means there is no source, which
    // differs from a silent 0: silence still shows the dot and an empty meter, while no source
    // shows neither.
    const float level = levelSource ? juce::jlimit (0.0f, 1.0f, levelSource()) : -1.0f;
    uikit::drawInsetBox (g, getLocalBounds().toFloat(), juce::Colour());

    g.setColour (juce::Colour (0x22334155));
    // Grid positions are cut to whole pixels so the one-pixel lines stay sharp.
    for (int i = 1; i < 8; ++i)
        g.fillRect ((float) (int) (a.getX() + a.getWidth() * (float) i / 8.0f), a.getY(), 1.0f, a.getHeight());
    for (int j = 1; j < 4; ++j)
        g.fillRect (a.getX(), (float) (int) (a.getY() + a.getHeight() * (float) j / 4.0f), a.getWidth(), 1.0f);
    g.setColour (juce::Colour (0x3364748b));
    g.drawLine (a.getX() + 4.0f, a.getBottom() - 4.0f, a.getRight() - 4.0f, a.getY() + 4.0f, 1.0f);

    // Comes before the curve, so the shading does not dim the curve and its points.
    if (markerLevel)
        paintMarkers (g, a);

    if (level > 0.001f)
    {
        juce::Path area;
        area.startNewSubPath (toScreen (0.0f, 0.0f));
        // Samples the curve at 41 inputs from 0 to the level, so the filled area ends exactly at
        // the current input; at level 0.5 the step is 0.0125.
        for (int k = 0; k <= 40; ++k)
        {
            const float x = (float) k * level / 40.0f;
            area.lineTo (toScreen (x, model.evaluate (x)));
        }
        area.lineTo (toScreen (level, 0.0f));
        area.closeSubPath();
        g.setColour (juce::Colour (0x3822c55e));
        g.fillPath (area);
    }

    const auto& pts = model.points();
    juce::Path curvePath;
    if (! pts.empty())
        curvePath.startNewSubPath (toScreen (pts[0].x, pts[0].y));
    // Walks each segment by its own t instead of sampling across x, so two points at the same x
    // still give a clean vertical step. The bend stored with a segment's left point shapes it.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        for (int s = 1; s <= 16; ++s)
        {
            const float t = (float) s / 16.0f;
            curvePath.lineTo (toScreen (pts[i].x + (pts[i + 1].x - pts[i].x) * t,
                                        pts[i].y + CurvePadModel::shape (t, pts[i].bend) * (pts[i + 1].y - pts[i].y)));
        }
    g.setColour (juce::Colour (0xff22c55e));
    g.strokePath (curvePath, juce::PathStrokeType (2.0f));

    // A held level replaces the live guides, so the two readouts do not collide at the left edge.
    // It is shown on a scale of 0 to 127: 0.5 reads 64.
    if (holdActive && holdActive() && holdLevel)
    {
        const float hold = juce::jlimit (0.0f, 1.0f, holdLevel());
        const float y = toScreen (0.0f, hold).y;
        const float holdDashes[] = { 4.0f, 3.0f };
        g.setColour (juce::Colour (0xffeab308).withAlpha (0.8f));
        g.drawDashedLine ({ a.getX(), y, a.getRight(), y }, holdDashes, 2, 1.4f);
        g.setColour (juce::Colour (0xffeab308));
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText ("HOLD " + juce::String (juce::roundToInt (hold * 127.0f)),
                    juce::Rectangle<float> (std::round (a.getX() + 3.0f), std::round (y - 12.0f), 70.0f, 11.0f),
                    juce::Justification::centredLeft);
    }
    else if (level > 0.001f)
    {
        // The guides run from the curve to both axes, and the number is the output, not the input.
        const auto p = toScreen (level, model.evaluate (level));
        const float guideDashes[] = { 3.0f, 3.0f };
        g.setColour (juce::Colour (0x8ce2e8f0));
        g.drawDashedLine ({ a.getX(), p.y, p.x, p.y }, guideDashes, 2, 1.0f);
        g.drawDashedLine ({ p.x, p.y, p.x, a.getBottom() }, guideDashes, 2, 1.0f);
        g.setColour (juce::Colour (0xffe2e8f0));
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText (juce::String (juce::roundToInt (model.evaluate (level) * 127.0f)),
                    juce::Rectangle<float> (std::round (a.getX() + 3.0f), std::round (p.y - 12.0f), 56.0f, 11.0f),
                    juce::Justification::centredLeft);
    }

    g.setColour (juce::Colour (0xff64748b));
    // One diamond for each segment, drawn before the points so that a point stays on top where
    // they meet.
    for (int i = 0; i + 1 < (int) pts.size(); ++i)
    {
        const auto h = model.bendHandle (i);
        const auto c = toScreen (h.x, h.y);
        juce::Path d;
        d.addQuadrilateral (c.x, c.y - 3.4f, c.x + 3.4f, c.y, c.x, c.y + 3.4f, c.x - 3.4f, c.y);
        g.fillPath (d);
    }
    for (const auto& p : pts)
    {
        const auto c = toScreen (p.x, p.y);
        g.setColour (juce::Colour (0xffe2e8f0));
        g.fillEllipse (c.x - 4.0f, c.y - 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colour (0xff0f172a));
        g.drawEllipse (c.x - 4.0f, c.y - 4.0f, 8.0f, 8.0f, 1.0f);
    }

    // Drawn over the curve and points, matching mouseDown, where the toggle also comes first.
    const auto snap = snapToggleArea();
    g.setColour (juce::Colour (snapToGrid ? 0x5522c55e : 0xff252530));
    g.fillRoundedRectangle (snap, 3.0f);
    g.setColour (juce::Colour (snapToGrid ? 0xffa7f3d0 : 0xff94a3b8));
    g.setFont (uikit::uiFontSemiBold (8.0f));
    g.drawText (snapToGrid ? "SNAP" : "FREE", snap, juce::Justification::centred);

    if (level >= 0.0f)
    {
        const auto c = toScreen (level, model.evaluate (level));
        g.setColour (juce::Colour (0xffeab308));
        g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
    }

    // The bottom of the meter's 9-pixel strip. At height 120 with labels it is 109, so the meter
    // spans 101.5 to 107.5, just under the plot that ends at 100. Its 6-pixel side inset matches
    // toScreen, which puts the end of the bar directly below the dot on the curve.
    const float hb = showAxisLabels ? (float) getHeight() - 11.0f : (float) getHeight();
    const juce::Rectangle<float> meter (a.getX() + 6.0f, hb - std::min (hb, 9.0f) + 1.5f, std::max (a.getWidth() - 12.0f, 0.0f),
                                        std::max (std::min (hb, 9.0f) - 3.0f, 0.0f));
    g.setColour (juce::Colour (0xff060b14));
    g.fillRoundedRectangle (meter, 2.0f);
    if (level >= 0.0f)
    {
        // The gradient spans the whole meter, not the filled part, so a given level has the same
        // colour however long the bar is.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff16a34a), meter.getX(), 0.0f, juce::Colour (0xffeab308),
                                                 meter.getRight(), 0.0f, false));
        g.fillRoundedRectangle (meter.withWidth (meter.getWidth() * level), 2.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
        g.fillRect (meter.getX() + meter.getWidth() * peakLevel - 0.75f, meter.getY(), 1.5f, meter.getHeight());
    }

    if (showAxisLabels)
    {
        g.setFont (uikit::uiFontSemiBold (8.5f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawText ("INPUT", juce::Rectangle<float> (a.getX(), (float) getHeight() - 11.0f, a.getWidth(), 11.0f),
                    juce::Justification::centred);
        juce::Graphics::ScopedSaveState save (g);
        // Turns the text a quarter anticlockwise about a point 6 pixels from the left edge. The
        // rectangle is centred on that point and as wide as the plot is high, so once turned it
        // runs up the 12-pixel margin. The saved state undoes the rotation at the end of the
        // block.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 6.0f, a.getCentreY()));
        g.drawText ("OUTPUT", juce::Rectangle<float> (6.0f - a.getHeight() * 0.5f, a.getCentreY() - 6.0f, a.getHeight(), 12.0f),
                    juce::Justification::centred);
    }
}
} // namespace glimmerkey::views
