// The canvas's painting: grid, range lines, captions, the curve, the snap guide, the handle hint,
// the points with their handle stars, the hold ring, the border and the link toggle.
#include "dialogs/widgets/WaveformCanvas.h"

#include "model/CurveEvaluation.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::dialogs
{
using model::PitchPoint;

namespace
{
/** A four-pointed star: a handle's end, told apart from the round points. Tips at the radius
    straight up, right, down and left; the inner corners at 0.62 of it, halfway between. */
void drawStarMarker (juce::Graphics& g, juce::Point<float> c, float radius, juce::Colour fill, float outlineAlpha,
                     float thickness)
{
    juce::Path star;
    const float inner = radius * 0.62f;
    // Even steps are tips and odd ones inner corners, 45 degrees apart and clockwise from the top.
    // With a radius of 10 the path starts 10 px straight above the centre, then goes to about 4.4
    // px right and 4.4 px up.
    for (int i = 0; i < 8; ++i)
    {
        const float r = i % 2 == 0 ? radius : inner;
        const float a = juce::MathConstants<float>::pi * 0.25f * (float) i;
        const juce::Point<float> q (c.x + r * std::sin (a), c.y - r * std::cos (a));
        if (i == 0)
            star.startNewSubPath (q);
        else
            star.lineTo (q);
    }
    star.closeSubPath();
    g.setColour (fill);
    g.fillPath (star);
    if (outlineAlpha > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (juce::jmin (1.0f, outlineAlpha)));
        g.strokePath (star, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
} // namespace

void WaveformCanvas::paintHint (juce::Graphics& g, float s) const
{
    if (! selectionValid() || ! hasHandles (points[(size_t) selectedIndex]))
        return;
    const juce::String hint ("Handle: hold = break / join   double-click = remove   Shift = lock axis");
    const auto font = uikit::uiFont (9.0f);
    const int tw = (int) std::ceil (font.getStringWidthFloat (hint)), fh = (int) std::ceil (font.getHeight());
    const int m = juce::roundToInt (3 * s), W = getWidth(), H = getHeight();
    // Space taken by the bottom caption, measured in the semi-bold font that paint uses for it, so
    // the right-aligned hint can't run into it.
    const int b = bottomLabel.isNotEmpty()
                      ? juce::roundToInt (14 * s) + (int) std::ceil (uikit::uiFontSemiBold (9.0f).getStringWidthFloat (bottomLabel))
                      : 0;
    // The hint is left out rather than shortened. At scale 1, a 280 px hint beside a 30 px caption
    // needs 6 + 2 + 280 + 44 = 332 px, so it appears from a width of 333.
    if (2 * m + 2 + tw + b >= W)
        return;
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x52));
    g.drawText (hint, W - 2 * m - (tw + 2), H - m - fh, tw + 2, fh, juce::Justification::centredRight, false);
}

void WaveformCanvas::paintHandlesAndPoints (juce::Graphics& g, float s) const
{
    const int last = (int) points.size() - 1;
    // The test for last >= 0 matters on an empty curve, where last and a cleared selection are
    // both -1 and would otherwise match.
    const bool endSelected = selectedIndex == 0 || (selectedIndex == last && last >= 0);
    for (int i = 0; i <= last; ++i)
    {
        const auto& p = points[(size_t) i];
        const auto at = pixelOf (p);
        // The ends of a cycle meet, so selecting one end shows the other's handles too.
        const bool shows = i == selectedIndex || (endSelected && (i == 0 || i == last));
        // Only the selected point's handle ends can be grabbed in mouseDown; the ones shown at the
        // opposite end are there to be seen.
        if (shows && hasHandles (p))
        {
            const auto in = handleEnd (p, -1), out = handleEnd (p, 1);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
            for (const auto end : { in, out })
            {
                if (p.broken)
                {
                    const float dashes[] = { 4.0f * s, 3.0f * s };
                    g.drawDashedLine ({ at, end }, dashes, 2, s);
                }
                else
                    g.drawLine ({ at, end }, s);
            }
            const auto starFill = juce::Colours::white.withAlpha ((juce::uint8) 0x80);
            drawStarMarker (g, in, 3.9f * s, starFill, 0.85f, s);
            drawStarMarker (g, out, 3.9f * s, starFill, 0.85f, s);
        }
        // Points are painted over their own handle lines and in index order, so a later point
        // covers an earlier one, which is the order pointNear searches in.
        const bool selected = i == selectedIndex;
        const float d = (selected ? 8.0f : 6.0f) * s;
        g.setColour (selected ? juce::Colours::white : curveColour);
        g.drawEllipse (at.x - d / 2, at.y - d / 2, d, d, 1.6f * s);
        const float dot = 0.42f * d;
        g.fillEllipse (at.x - dot / 2, at.y - dot / 2, dot, dot);
    }
}

void WaveformCanvas::paintHoldRing (juce::Graphics& g, float s) const
{
    if (holdKind == 0 || ! selectionValid())
        return;
    const auto& p = points[(size_t) selectedIndex];
    const bool onPoint = holdKind == 2;
    const auto centre = onPoint ? pixelOf (p) : handleEnd (p, holdSide > 0 ? 1 : -1);
    const float radius = (onPoint ? 10.0f : 9.9f) * s;
    float turn = 1.0f, alpha = 0.95f;
    // A fired hold on a point keeps its full ring until the drag or release, as a sign that
    // handles can now be pulled. On a handle the break or join has already happened, so the ring
    // goes.
    if (holdFired)
    {
        if (! onPoint)
            return;
    }
    else
    {
        const auto elapsed = platform::Clock::elapsedMs (holdStartMs, timeSource->nowMs());
        // Nothing shows for the first 120 ms, so a short click doesn't flash a ring. The remaining
        // 280 ms fill it, closing it at the 400 ms where checkHold fires: after 260 ms it is half
        // drawn.
        if (elapsed < 120)
            return;
        turn = juce::jlimit (0.0f, 1.0f, (float) (elapsed - 120) / 280.0f);
        alpha = 0.75f;
    }
    juce::Path ring;
    ring.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, turn * juce::MathConstants<float>::twoPi, true);
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.strokePath (ring, juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void WaveformCanvas::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight(), s = scale();
    g.fillAll (juce::Colour (0xff050508));
    const auto white = [] (float a) { return juce::Colours::white.withAlpha (a); };
    for (int i = 1; i < gridColumns; ++i)
    {
        const int half = gridColumns / 2, quarter = gridColumns / 4;
        const float a = (half > 0 && i == half) ? 0.14f : (quarter > 0 && i % quarter == 0) ? 0.10f : (i % 2 ? 0.035f : 0.06f);
        g.setColour (white (a));
        if (H > 0)
            g.fillRect ((float) (int) ((float) i * W / (float) gridColumns), 0.0f, 1.0f, H);
    }
    const int n = juce::jmax (1, gridRows);
    for (int j = 1; j < n; ++j)
    {
        // Quarter lines are picked out only from 8 rows up; with fewer, n / 4 is at most 1 and
        // every row would count as one.
        const float a = (n / 2 > 0 && j == n / 2) ? 0.14f : (n / 4 >= 2 && j % (n / 4) == 0) ? 0.10f : (j % 2 ? 0.04f : 0.06f);
        g.setColour (white (a));
        if (W > 0)
            g.fillRect (0.0f, (float) (int) (H - 0.9f * H * (float) j / (float) n - 0.05f * H), W, 1.0f);
    }
    const float dashes[] = { 3.0f * s, 4.0f * s };
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    for (const double v : { rangeMax, rangeMin })
        g.drawDashedLine (juce::Line<float> (0.0f, yOf (v), W, yOf (v)), dashes, 2, 1.0f);

    if (topLabel.isNotEmpty() || bottomLabel.isNotEmpty())
    {
        const auto font = uikit::uiFontSemiBold (9.0f);
        g.setFont (font);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
        const int fh = (int) std::ceil (font.getHeight());
        const int x = juce::roundToInt (5 * s);
        // The top caption has to stop before the link toggle, whose frame begins 26 scaled pixels
        // from the right edge. At scale 1 and width 300 it gets at most 300 - 26 - 4 - 5 = 265 px,
        // the bottom one 291.
        const int topW = juce::jmin ((int) std::ceil (font.getStringWidthFloat (topLabel)) + 2,
                                     juce::jmax (0, (int) (W - 26 * s) - juce::roundToInt (4 * s) - x));
        g.drawText (topLabel, x, juce::roundToInt (3 * s), topW, fh, juce::Justification::centredLeft, true);
        const int bottomW = juce::jmin ((int) std::ceil (font.getStringWidthFloat (bottomLabel)) + 2,
                                        juce::jmax (0, (int) W - juce::roundToInt (4 * s) - x));
        g.drawText (bottomLabel, x, (int) H - juce::roundToInt (3 * s) - fh, bottomW, fh, juce::Justification::centredLeft, true);
    }

    // The curve is evaluated once per pixel column. Dividing by samples - 1 makes the last column
    // land exactly on time 1, and is why at least two samples are needed.
    const int samples = (int) W;
    if (samples > 1 && ! points.empty())
    {
        juce::Path curve;
        for (int k = 0; k < samples; ++k)
        {
            const float y = yOf (model::evaluateLfoEnvelope (points, (double) k / (samples - 1)));
            if (k == 0)
                curve.startNewSubPath ((float) k, y);
            else
                curve.lineTo ((float) k, y);
        }
        g.setColour (curveColour);
        g.strokePath (curve, juce::PathStrokeType (2.0f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // The guide runs through the selected point, not the mouse, and shows just while a handle is
    // dragged level or upright.
    if (dragActive && handleDrag != 0 && snapGuide != 0 && selectionValid())
    {
        const auto at = pixelOf (points[(size_t) selectedIndex]);
        g.setColour (curveColour.withAlpha ((juce::uint8) 0x8c));
        if (snapGuide == 1)
            g.fillRect (0.0f, (float) (int) at.y, W, 1.0f);
        else
            g.fillRect ((float) (int) at.x, 0.0f, 1.0f, H);
    }

    paintHint (g, s);
    paintHandlesAndPoints (g, s);
    paintHoldRing (g, s);

    g.setColour (juce::Colour (0xff252530));
    g.drawRect (getLocalBounds(), 1);

    // Drawn last so that curve and points don't cover it, and under the same non-empty condition
    // that mouseDown puts on the click. The frame is 4 scaled pixels larger on each side than the
    // area that reacts.
    if (! points.empty())
    {
        const auto link = linkButtonBounds();
        g.setColour (juce::Colour (0xc0080c14));
        g.fillRoundedRectangle (link.expanded (4 * s), 3 * s);
        g.setColour (juce::Colour (0xff334155));
        g.drawRoundedRectangle (link.expanded (4 * s), 3 * s, 0.8f * s);
        uikit::drawLinkGlyph (g, link, linkEnds ? juce::Colour (0xff22c55e) : juce::Colour (0x9994a3b8));
    }
}
} // namespace glimmerkey::dialogs
