#include "dialogs/widgets/WaveformCanvas.h"

#include "dialogs/engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
using model::PitchPoint;

bool hasHandles (const PitchPoint& p) noexcept
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

void sortByTime (std::vector<PitchPoint>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
}

juce::Point<double> lerp (juce::Point<double> a, juce::Point<double> b, double w)
{
    return a + (b - a) * w;
}

/** Splits segment i..i+1 at bezier parameter w (De Casteljau); returns the new middle point. */
PitchPoint splitSegment (std::vector<PitchPoint>& points, size_t i, double w)
{
    auto& a = points[i];
    auto& b = points[i + 1];
    const juce::Point<double> p0 (a.time, a.pitch), p3 (b.time, b.pitch);
    const juce::Point<double> p1 (a.time + a.handleOutX, a.pitch + a.handleOutY), p2 (b.time + b.handleInX, b.pitch + b.handleInY);
    const auto p01 = lerp (p0, p1, w), p12 = lerp (p1, p2, w), p23 = lerp (p2, p3, w);
    const auto p012 = lerp (p01, p12, w), p123 = lerp (p12, p23, w), mid = lerp (p012, p123, w);
    a.handleOutX = p01.x - p0.x;
    a.handleOutY = p01.y - p0.y;
    b.handleInX = p23.x - p3.x;
    b.handleInY = p23.y - p3.y;
    PitchPoint m;
    m.time = mid.x;
    m.pitch = mid.y;
    m.handleInX = p012.x - mid.x;
    m.handleInY = p012.y - mid.y;
    m.handleOutX = p123.x - mid.x;
    m.handleOutY = p123.y - mid.y;
    return m;
}

/** The bezier parameter whose x is `x` on segment i..i+1 (48 bisection steps). */
double parameterOf (const std::vector<PitchPoint>& points, size_t i, double x)
{
    const auto& a = points[i];
    const auto& b = points[i + 1];
    const double x0 = a.time, x1 = a.time + a.handleOutX, x2 = b.time + b.handleInX, x3 = b.time;
    const auto bx = [&] (double w) {
        const double u = 1.0 - w;
        return u * u * u * x0 + 3 * u * u * w * x1 + 3 * u * w * w * x2 + w * w * w * x3;
    };
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 48; ++k)
    {
        const double m = 0.5 * (lo + hi);
        (bx (m) < x ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}
} // namespace

int splitCurveAt (std::vector<PitchPoint>& points, double x)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (points[i].time - x) <= 1e-6)
            return (int) i;
    if (points.size() < 2 || ! (x > points.front().time && x < points.back().time))
        return -1;
    size_t i = 0;
    while (i + 2 < points.size() && points[i + 1].time < x)
        ++i;
    const auto& a = points[i];
    const auto& b = points[i + 1];
    PitchPoint n;
    if (b.time - a.time < 1e-4)
        n.pitch = a.pitch;
    else if (a.handleOutX == 0 && a.handleOutY == 0 && b.handleInX == 0 && b.handleInY == 0)
        n.pitch = a.pitch + (x - a.time) / (b.time - a.time) * (b.pitch - a.pitch);
    else
        n = splitSegment (points, i, parameterOf (points, i, x));
    n.time = x;
    n.broken = n.original = false;
    points.insert (points.begin() + (long) i + 1, n);
    return (int) i + 1;
}

WaveformCanvas::WaveformCanvas() : curveColour (prefs::ThemeStore::instance().accent())
{
    setPoints (lfoShapeSine());
}

WaveformCanvas::~WaveformCanvas() = default;

float WaveformCanvas::scale() const
{
    return prefs::Preferences::instance().uiScaleFactor();
}

void WaveformCanvas::setPoints (std::vector<PitchPoint> newPoints)
{
    points = std::move (newPoints);
    selectedIndex = -1;
    dragActive = false;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::reverse()
{
    for (auto& p : points)
    {
        const double ix = p.handleInX, iy = p.handleInY;
        p.time = 1.0 - p.time;
        p.handleInX = -p.handleOutX;
        p.handleInY = p.handleOutY;
        p.handleOutX = -ix;
        p.handleOutY = iy;
    }
    sortByTime (points);
    selectedIndex = -1;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::shiftPhase (double fraction)
{
    if (points.size() < 2)
        return;
    const double x = fraction - std::floor (fraction);
    if (x < 1e-9)
        return;
    const double c = 1.0 - x;
    auto work = points;
    const int cut = splitCurveAt (work, c);
    if (cut < 0)
        return;
    std::vector<PitchPoint> out;
    out.reserve (work.size() + 2);
    auto head = work[(size_t) cut];
    head.time = 0.0;
    head.handleInX = head.handleInY = 0.0;
    out.push_back (head);
    for (size_t i = (size_t) cut + 1; i + 1 < work.size(); ++i)
    {
        auto p = work[i];
        p.time -= c;
        out.push_back (p);
    }
    PitchPoint junction = work.front();
    junction.time = x;
    junction.pitch = 0.5 * (work.back().pitch + work.front().pitch);
    junction.handleInX = work.back().handleInX;
    junction.handleInY = work.back().handleInY;
    out.push_back (junction);
    for (size_t i = 1; i < (size_t) cut; ++i)
    {
        auto p = work[i];
        p.time += x;
        out.push_back (p);
    }
    auto tail = work[(size_t) cut];
    tail.time = 1.0;
    tail.handleOutX = tail.handleOutY = 0.0;
    out.push_back (tail);
    points = std::move (out);
    selectedIndex = -1;
    repaint();
    if (onChange)
        onChange();
}

float WaveformCanvas::xOf (double t) const noexcept
{
    return (float) getWidth() * (float) t;
}

float WaveformCanvas::yOf (double v) const noexcept
{
    const float H = (float) getHeight();
    const double span = rangeMax - rangeMin;
    return H - 0.9f * H * (float) ((v - rangeMin) / (span != 0.0 ? span : 1.0)) - 0.05f * H;
}

double WaveformCanvas::valueAt (float y) const noexcept
{
    const float H = (float) getHeight();
    if (H <= 0.0f)
        return rangeMin;
    return rangeMin + (double) ((H - 0.05f * H - y) / (0.9f * H)) * (rangeMax - rangeMin);
}

juce::Rectangle<float> WaveformCanvas::linkButtonBounds() const
{
    const float s = scale();
    return { (float) getWidth() - 22.0f * s, 6.0f * s, 14.0f * s, 14.0f * s };
}

int WaveformCanvas::pointNear (juce::Point<float> p, float reach, bool interiorOnly) const
{
    const int first = interiorOnly ? 1 : 0;
    const int last = (int) points.size() - (interiorOnly ? 2 : 1);
    for (int i = last; i >= first; --i)
        if (p.getDistanceFrom ({ xOf (points[(size_t) i].time), yOf (points[(size_t) i].pitch) }) <= reach)
            return i;
    return -1;
}

void WaveformCanvas::mouseDown (const juce::MouseEvent& e)
{
    const float s = scale();
    const auto p = e.position;
    if (e.mods.isRightButtonDown() && points.size() > 2)
    {
        const int hit = pointNear (p, 12.0f * s, true);
        if (hit < 0)
            return;
        points.erase (points.begin() + hit);
        selectedIndex = -1;
        repaint();
        if (onChange)
            onChange();
        return;
    }
    if (e.mods.isLeftButtonDown() && ! points.empty() && linkButtonBounds().contains (p))
    {
        linkEnds = ! linkEnds;
        if (linkEnds && points.size() >= 2)
            points.back().pitch = points.front().pitch;
        repaint();
        if (onChange)
            onChange();
        return;
    }
    const int hit = pointNear (p, 10.0f * s, false);
    if (hit >= 0)
    {
        selectedIndex = hit;
        dragActive = true;
        repaint();
        return;
    }
    if (! e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;
    PitchPoint added;
    added.time = juce::jlimit (0.01, 0.99, (double) p.x / getWidth());
    added.pitch = juce::jlimit (rangeMin, rangeMax, valueAt (p.y));
    points.push_back (added);
    sortByTime (points);
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (points[i].time - added.time) <= 0.001)
            selectedIndex = (int) i;
    dragActive = true;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragActive || selectedIndex < 0 || selectedIndex >= (int) points.size() || getWidth() <= 0)
        return;
    double l = (double) e.position.x / getWidth();
    double v = juce::jlimit (rangeMin, rangeMax, valueAt (e.position.y));
    if (e.mods.isShiftDown())
    {
        const double step = (rangeMax - rangeMin) / juce::jmax (1, gridRows);
        v = juce::jlimit (rangeMin, rangeMax, rangeMin + std::round ((v - rangeMin) / step) * step);
        const double c = juce::jmax (1, gridColumns);
        l = juce::jlimit (0.0, 1.0, std::round (l * c) / c);
    }
    const int last = (int) points.size() - 1;
    auto& p = points[(size_t) selectedIndex];
    if (selectedIndex == 0 || selectedIndex == last)
    {
        p.pitch = v;
        if (linkEnds && last > 0)
            points[(size_t) (selectedIndex == 0 ? last : 0)].pitch = v;
    }
    else
    {
        const double lo = points[(size_t) selectedIndex - 1].time + 0.005, hi = points[(size_t) selectedIndex + 1].time - 0.005;
        p.pitch = v;
        p.time = lo <= hi ? juce::jlimit (lo, hi, l) : 0.5 * (lo + hi);
    }
    repaint();
    if (onChange)
        onChange();
    if (onPointDrag && selectedIndex >= 0 && selectedIndex < (int) points.size())
        onPointDrag (selectedIndex, points[(size_t) selectedIndex].time, points[(size_t) selectedIndex].pitch);
}

void WaveformCanvas::mouseUp (const juce::MouseEvent&)
{
    dragActive = false;
}

void WaveformCanvas::mouseDoubleClick (const juce::MouseEvent&)
{
    if (selectedIndex < 0 || selectedIndex >= (int) points.size())
        return;
    auto& p = points[(size_t) selectedIndex];
    if (hasHandles (p))
        p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
    else
    {
        p.handleInX = -0.08;
        p.handleOutX = 0.08;
    }
    repaint();
    if (onChange)
        onChange();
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
        const int topW = juce::jmin ((int) std::ceil (font.getStringWidthFloat (topLabel)) + 2,
                                     juce::jmax (0, (int) (W - 26 * s) - juce::roundToInt (4 * s) - x));
        g.drawText (topLabel, x, juce::roundToInt (3 * s), topW, fh, juce::Justification::centredLeft, true);
        const int bottomW = juce::jmin ((int) std::ceil (font.getStringWidthFloat (bottomLabel)) + 2,
                                        juce::jmax (0, (int) W - juce::roundToInt (4 * s) - x));
        g.drawText (bottomLabel, x, (int) H - juce::roundToInt (3 * s) - fh, bottomW, fh, juce::Justification::centredLeft, true);
    }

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

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const float r = ((int) i == selectedIndex ? 5.0f : 4.0f) * s;
        g.setColour ((int) i == selectedIndex ? juce::Colours::white : curveColour);
        g.fillEllipse (xOf (p.time) - r, yOf (p.pitch) - r, 2 * r, 2 * r);
    }

    g.setColour (juce::Colour (0xff252530));
    g.drawRect (getLocalBounds(), 1);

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
