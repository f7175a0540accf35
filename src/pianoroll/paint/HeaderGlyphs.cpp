/*
 * Draws the header's small icons as vector paths around a given centre or origin, in units that
 * the caller scales. The fork, magnet and swing icons are filled with a vertical light-to-dark
 * gradient from headerGlyphGradient, while the padlock, key and gear use flat colours. pathArcTo
 * adds circular arcs to a path as cubic curves, and the gear's outline is built from it. Nothing
 * is kept between calls. Most line widths have a lower limit, so that icons stay visible at small
 * scales.
 */
#include "pianoroll/paint/HeaderGlyphs.h"

#include "pianoroll/paint/PaintColours.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Handle length, as a fraction of the radius, with which a cubic curve approximates a quarter
// circle: 4/3 * (sqrt 2 - 1).
constexpr float kappa = 0.5522848f;

juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// Turns the stroke into an outline first, because the gradient has to span the drawn shape
// including its line width, which the bare path's bounds leave out.
void strokeWithGradient (juce::Graphics& g, const juce::Path& path, float width, juce::Colour colour)
{
    juce::Path stroked;
    roundStroke (width).createStrokedPath (stroked, path);
    g.setGradientFill (headerGlyphGradient (colour, stroked.getBounds()));
    g.fillPath (stroked);
}
} // namespace

// Adds an arc from the path's current position to (x, y), clockwise on screen when sweep is true,
// and at most half a turn. From (0, 0) to (2, 0) with radius 1.414 and sweep, the centre is (1, 1)
// and the arc rises to about y = -0.41.
void pathArcTo (juce::Path& path, float x, float y, float radius, bool sweep)
{
    const auto from = path.getCurrentPosition();
    const float hx = (x - from.x) * 0.5f, hy = (y - from.y) * 0.5f;
    const float d2 = hx * hx + hy * hy;
    // Equal end points or a radius that is not positive give a straight line, which also avoids
    // dividing by a zero d2 below. The negated form catches NaN too.
    if (! (d2 > 0.0f) || ! (radius > 0.0f))
    {
        path.lineTo (x, y);
        return;
    }
    // Distance from the chord's middle to the centre, relative to half the chord; the sign picks
    // the side. A radius below half the chord is clamped to 0 here, which puts the centre on the
    // middle and makes a half circle.
    const float f = std::sqrt (juce::jmax (radius * radius - d2, 0.0f) / d2) * (sweep ? 1.0f : -1.0f);
    const float cx = from.x + hx - f * hy, cy = from.y + hy + f * hx;
    const float a0 = std::atan2 (from.y - cy, from.x - cx), a1 = std::atan2 (y - cy, x - cx);
    const float twoPi = juce::MathConstants<float>::twoPi;
    float sweepAngle = a1 - a0;
    // Gives the angle the sign of the direction: going clockwise from 170 to -170 degrees yields
    // -340, which becomes 20.
    if (sweep)
        while (sweepAngle < 0.0f)
            sweepAngle += twoPi;
    else
        while (sweepAngle > 0.0f)
            sweepAngle -= twoPi;
    // Measured again from the centre, since a radius that was too small has in effect grown to
    // half the chord.
    const float r = std::sqrt ((from.x - cx) * (from.x - cx) + (from.y - cy) * (from.y - cy));
    // Handle length for one cubic over the whole angle. A quarter turn gives 0.5523 r, the same as
    // kappa; a negative angle makes k negative and so turns the tangents round.
    const float k = 4.0f / 3.0f * std::tan (sweepAngle / 4.0f) * r;
    // Tangents at both ends, along the direction of travel.
    const juce::Point<float> t0 (-std::sin (a0), std::cos (a0)), t1 (-std::sin (a1), std::cos (a1));
    path.cubicTo (from.x + k * t0.x, from.y + k * t0.y, x - k * t1.x, y - k * t1.y, x, y);
}

juce::ColourGradient headerGlyphGradient (juce::Colour colour, juce::Rectangle<float> bounds)
{
    // The gradient is kept at least 1 high, so that a flat shape does not put both of its ends on
    // the same point.
    return juce::ColourGradient::vertical (lighten (colour, 0.7692308f), bounds.getY(), darken (colour, 0.7692308f),
                                           juce::jmax (bounds.getBottom(), bounds.getY() + 1.0f));
}

void drawTuningFork (juce::Graphics& g, float c, float m, float s, juce::Colour colour)
{
    // The bend's lowest point is m - 1.7 s + 3.3 s = m + 1.6 s, exactly where the handle starts
    // below; changing either number opens a gap.
    const float r = 3.3f * s, bend = m - 1.7f * s;
    juce::Path fork;
    fork.startNewSubPath (c - r, m - 7.0f * s);
    fork.lineTo (c - r, bend);
    // The half circle joining the prongs below.
    fork.cubicTo (c - r, bend + kappa * r, c - kappa * r, bend + r, c, bend + r);
    fork.cubicTo (c + kappa * r, bend + r, c + r, bend + kappa * r, c + r, bend);
    fork.lineTo (c + r, m - 7.0f * s);
    fork.startNewSubPath (c, m + 1.6f * s);
    fork.lineTo (c, m + 4.6f * s);
    strokeWithGradient (g, fork, juce::jmax (2.0f * s, 1.4f), colour);
    const juce::Rectangle<float> ball (c - 1.5f * s, m + 4.3f * s, 3.0f * s, 3.0f * s);
    g.setGradientFill (headerGlyphGradient (colour, ball));
    g.fillEllipse (ball);
}

void drawMagnet (juce::Graphics& g, juce::Point<float> o, float u, juce::Colour colour, juce::Colour poleColour)
{
    const auto P = [o, u] (float x, float y) { return juce::Point<float> (o.x + x * u, o.y + y * u); };
    juce::Path p;
    p.startNewSubPath (P (48, 48));
    p.lineTo (P (104, 48));
    p.lineTo (P (104, 144));
    // Both curves share the centre (128, 144). The inner radius runs from 104 to 128 and the outer
    // from 48 to 128, which leaves arms 56 units wide. One closed outline follows the inside first
    // and returns along the outside.
    const float ri = 24.0f, ro = 80.0f;
    p.cubicTo (P (104, 144 + kappa * ri), P (128 - kappa * ri, 168), P (128, 168));
    p.cubicTo (P (128 + kappa * ri, 168), P (152, 144 + kappa * ri), P (152, 144));
    p.lineTo (P (152, 48));
    p.lineTo (P (208, 48));
    p.lineTo (P (208, 144));
    p.cubicTo (P (208, 144 + kappa * ro), P (128 + kappa * ro, 224), P (128, 224));
    p.cubicTo (P (128 - kappa * ro, 224), P (48, 144 + kappa * ro), P (48, 144));
    p.closeSubPath();
    g.setGradientFill (headerGlyphGradient (colour, p.getBounds()));
    g.fillPath (p);
    g.setColour (poleColour);
    const float w = juce::jmax (2.0f * u, 1.0f);
    // The pole marks cross the full width of both arms, 48 units below their tips.
    g.drawLine ({ P (48, 96), P (104, 96) }, w);
    g.drawLine ({ P (152, 96), P (208, 96) }, w);
}

void drawSwingGlyph (juce::Graphics& g, float cx, float cy, float s, float swing, juce::Colour colour)
{
    const float reach = 0.27f * 24.0f * s;
    // The middle mark sits at the centre without swing and moves a sixth of the 16 s width per
    // unit: swing 1 puts it 2.67 s to the right. The limits hold it clear of the end bars.
    const float at = cx - 8.0f * s + 16.0f * s * juce::jlimit (0.14f, 0.86f, 0.5f + swing / 6.0f);
    // The mark grows from 40 % of the end bars' height at no swing to their full height at an
    // amount of 1 in either direction.
    const float markReach = reach * (0.4f + 0.6f * juce::jlimit (0.0f, 1.0f, std::abs (swing)));
    juce::Path p;
    p.startNewSubPath (cx - 8.0f * s, cy);
    p.lineTo (cx + 8.0f * s, cy);
    for (const float x : { cx - 8.0f * s, cx + 8.0f * s })
    {
        p.startNewSubPath (x, cy - reach);
        p.lineTo (x, cy + reach);
    }
    p.startNewSubPath (at, cy - markReach);
    p.lineTo (at, cy + markReach);
    strokeWithGradient (g, p, juce::jmax (2.0f * s, 1.4f), colour);
}

void drawPadlock (juce::Graphics& g, juce::Point<float> centre, float p, juce::Colour colour)
{
    const float left = centre.x - 12.0f * p, top = centre.y - 12.0f * p;
    const juce::Rectangle<float> body (left + 3.0f * p, top + 10.0f * p, 18.0f * p, 12.0f * p);
    const float width = juce::jmax (1.8f * p, 1.2f);
    juce::Path shackle;
    shackle.startNewSubPath (centre.x - 5.0f * p, body.getY());
    shackle.lineTo (centre.x - 5.0f * p, body.getY() - 3.0f * p);
    // Angles count clockwise from the top, so this runs over the top from left to right and joins
    // the two straight sides.
    shackle.addCentredArc (centre.x, body.getY() - 3.0f * p, 5.0f * p, 5.0f * p, 0.0f, -juce::MathConstants<float>::halfPi,
                           juce::MathConstants<float>::halfPi);
    shackle.lineTo (centre.x + 5.0f * p, body.getY());
    g.setColour (colour.withAlpha (0.2f));
    // A faint backing that starts 8 p above the body, the 3 p straight part plus the 5 p arc, and
    // reaches down behind it. It is drawn first so that the shackle and body lie over it.
    g.fillRoundedRectangle (body.withTop (body.getY() - 8.0f * p).withX (centre.x - 5.0f * p).withWidth (10.0f * p), 5.0f * p);
    g.setColour (colour);
    g.strokePath (shackle, roundStroke (width));
    g.setColour (colour.withAlpha (0.3f));
    g.fillRoundedRectangle (body, 2.0f * p);
    g.setColour (colour);
    g.drawRoundedRectangle (body, 2.0f * p, width);
    g.setColour (juce::Colour (0xff1e293b));
    g.fillEllipse (juce::Rectangle<float> (3.0f * p, 3.0f * p).withCentre ({ centre.x, body.getCentreY() - p }));
    // The slot starts 0.55 p above the body's middle and the circle ends 0.5 p below it, so they
    // overlap and read as one keyhole.
    g.fillRect (juce::Rectangle<float> (1.2f * p, 3.5f * p).withCentre ({ centre.x, body.getCentreY() + 1.2f * p }));
}

void drawKeyGlyph (juce::Graphics& g, juce::Point<float> centre, float p, juce::Colour colour)
{
    const float width = juce::jmax (1.8f * p, 1.2f);
    const juce::Point<float> head (centre.x - 5.0f * p, centre.y);
    juce::Path key;
    key.addEllipse (juce::Rectangle<float> (9.0f * p, 9.0f * p).withCentre (head));
    // The shaft starts on the right edge of the 9 p wide head, not at its centre, so that the ring
    // stays open. The two teeth hang from the shaft as separate lines.
    key.startNewSubPath (head.x + 4.5f * p, centre.y);
    key.lineTo (centre.x + 9.0f * p, centre.y);
    key.startNewSubPath (centre.x + 9.0f * p, centre.y);
    key.lineTo (centre.x + 9.0f * p, centre.y + 4.0f * p);
    key.startNewSubPath (centre.x + 5.5f * p, centre.y);
    key.lineTo (centre.x + 5.5f * p, centre.y + 3.0f * p);
    g.setColour (colour);
    g.strokePath (key, roundStroke (width));
}

void drawGearGlyph (juce::Graphics& g, juce::Point<float> centre, float u, juce::Colour colour)
{
    // Twelve points 30 degrees apart; the arcs between them bulge out (teeth) and in (gaps) in turn.
    constexpr float ring = 8.0f;
    juce::Path gear;
    const auto pointAt = [&] (int k) {
        const float a = (float) k * juce::MathConstants<float>::twoPi / 12.0f;
        return juce::Point<float> (centre.x + ring * u * std::cos (a), centre.y + ring * u * std::sin (a));
    };
    gear.startNewSubPath (pointAt (0));
    for (int k = 1; k <= 12; ++k)
    {
        const auto to = pointAt (k);
        // Neighbouring points are about 4.14 u apart, so the radius has to exceed 2.07 u; below
        // that pathArcTo would draw half circles. Step 12 lands on the first point again, so the
        // last gap is an arc as well.
        pathArcTo (gear, to.x, to.y, 2.34f * u, (k % 2) == 1);
    }
    gear.closeSubPath();
    gear.addEllipse (juce::Rectangle<float> (6.0f * u, 6.0f * u).withCentre (centre));
    g.setColour (colour);
    g.strokePath (gear, roundStroke (1.5f * u));
}
} // namespace glimmerkey::pianoroll
