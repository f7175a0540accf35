#include "dialogs/widgets/WaveformCanvas.h"

#include "prefs/ThemeStore.h"
#include "processor/triggers/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
constexpr float canvasHitRadius = 7.0f;
}

WaveformCanvas::WaveformCanvas() : curveColour (prefs::ThemeStore::instance().accent())
{
}

void WaveformCanvas::setPoints (std::vector<model::AutomationPoint> newPoints)
{
    std::stable_sort (newPoints.begin(), newPoints.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    points = std::move (newPoints);
    selectedIndex = -1;
    dragActive = false;
    repaint();
    if (onChange)
        onChange();
}

juce::Point<float> WaveformCanvas::toScreen (double time, double value) const
{
    const double span = rangeMax - rangeMin;
    const double v = span != 0.0 ? (value - rangeMin) / span : 0.0;
    const float w = (float) getWidth(), h = (float) getHeight();
    return { (float) (time * w), (float) (h - h * (0.05 + 0.9 * v)) };
}

juce::Point<double> WaveformCanvas::fromScreen (juce::Point<float> p) const
{
    const double w = juce::jmax (1, getWidth()), h = juce::jmax (1, getHeight());
    const double t = juce::jlimit (0.0, 1.0, p.x / w);
    const double v = juce::jlimit (0.0, 1.0, ((h - p.y) / h - 0.05) / 0.9);
    return { t, rangeMin + (rangeMax - rangeMin) * v };
}

juce::Point<double> WaveformCanvas::snapped (juce::Point<double> at) const
{
    const double columns = juce::jmax (1, gridColumns), rows = juce::jmax (1, gridRows);
    const double span = rangeMax - rangeMin;
    at.x = std::round (at.x * columns) / columns;
    if (span != 0.0)
        at.y = rangeMin + std::round ((at.y - rangeMin) / span * rows) / rows * span;
    return at;
}

int WaveformCanvas::pointAt (juce::Point<float> p) const
{
    for (int i = 0; i < (int) points.size(); ++i)
        if (toScreen (points[(std::size_t) i].time, points[(std::size_t) i].value).getDistanceFrom (p) <= canvasHitRadius)
            return i;
    return -1;
}

void WaveformCanvas::notify()
{
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::mouseDown (const juce::MouseEvent& e)
{
    const int hit = pointAt (e.position);
    if (e.mods.isPopupMenu())
    {
        if (hit >= 0 && points.size() > 2)
        {
            points.erase (points.begin() + hit);
            selectedIndex = -1;
            notify();
        }
        return;
    }
    if (hit >= 0)
    {
        selectedIndex = hit;
        dragActive = true;
        repaint();
        return;
    }
    auto at = fromScreen (e.position);
    if (e.mods.isShiftDown())
        at = snapped (at);
    model::AutomationPoint point;
    point.time = at.x;
    point.value = at.y;
    const auto place = std::upper_bound (points.begin(), points.end(), at.x, [] (double t, const auto& q) { return t < q.time; });
    selectedIndex = (int) (place - points.begin());
    points.insert (place, point);
    dragActive = true;
    notify();
}

void WaveformCanvas::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragActive || selectedIndex < 0 || selectedIndex >= (int) points.size())
        return;
    auto at = fromScreen (e.position);
    if (e.mods.isShiftDown())
        at = snapped (at);
    const auto i = (std::size_t) selectedIndex;
    // A point stays between its neighbours; the ends stay at the ends.
    const double lo = i > 0 ? points[i - 1].time : 0.0;
    const double hi = i + 1 < points.size() ? points[i + 1].time : 1.0;
    points[i].time = i == 0 ? 0.0 : (i + 1 == points.size() ? 1.0 : juce::jlimit (lo, hi, at.x));
    points[i].value = at.y;
    if (linkEnds && (i == 0 || i + 1 == points.size()))
        points.front().value = points.back().value = at.y;
    notify();
}

void WaveformCanvas::mouseUp (const juce::MouseEvent&)
{
    dragActive = false;
}

void WaveformCanvas::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (juce::Colour (0xff0a0e16));
    g.setColour (juce::Colour (0xff1e293b));
    for (int c = 1; c < gridColumns; ++c)
        g.drawVerticalLine ((int) (w * (float) c / (float) gridColumns), 0.0f, h);
    for (int r = 0; r <= gridRows; ++r)
        g.drawHorizontalLine ((int) toScreen (0.0, rangeMin + (rangeMax - rangeMin) * r / juce::jmax (1, gridRows)).y, 0.0f, w);
    if (points.empty())
        return;
    juce::Path curve;
    const int steps = juce::jmax (2, getWidth());
    for (int j = 0; j <= steps; ++j)
    {
        const double t = (double) j / steps;
        const auto p = toScreen (t, processor::evaluateCurve (points, t));
        if (j == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (1.6f));
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto p = toScreen (points[(std::size_t) i].time, points[(std::size_t) i].value);
        g.setColour (i == selectedIndex ? juce::Colours::white : curveColour);
        g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (p));
    }
}
} // namespace glimmerkey::dialogs
