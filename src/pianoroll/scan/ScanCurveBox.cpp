/*
 * Handles presses and drags in the scan panel's curve box, a colour curve plot above a gradient
 * strip. press and rightPress take the active layer, test the strip before the plot and edit the
 * layer's analyzer directly. A left press then begins a CurvePointDrag or GradientStopDrag, which
 * goes on editing the same layer, found by its id. plotOf and stripOf derive both areas from the
 * box and the scale, so hit tests, new points and drags agree on how pixels map to the 0 to 1
 * range.
 */
#include "pianoroll/scan/ScanCurveBox.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/scan/GradientStopEditor.h"
#include "spectral/ColourCurves.h"
#include "spectral/ScanLayerControls.h"

namespace glimmerkey::pianoroll::scanCurveBox
{
namespace
{
spectral::ScanLayer* activeLayer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    return set != nullptr ? set->activeLayer() : nullptr;
}

// The first edit seeds the custom points from the simple threshold, knee and brightness settings,
// so the user starts from that curve. Once the flag is set the points are left alone, as
// rebuilding them would discard earlier edits.
void ensureCustomCurve (spectral::SpectralAnalyzer& a)
{
    if (a.customCurve)
        return;
    a.curvePoints = spectral::buildSimpleCurvePoints (a.thresholdDb, a.knee, a.brightness);
    a.customCurve = true;
}

// Curve points run from 0 to 1 on both axes, with y counted upwards from the plot's bottom.
juce::Point<float> pointOnScreen (juce::Rectangle<float> plot, const std::pair<float, float>& p)
{
    return { plot.getX() + p.first * plot.getWidth(), plot.getBottom() - p.second * plot.getHeight() };
}

int nearestPoint (const spectral::CurvePoints& points, juce::Rectangle<float> plot, juce::Point<float> at, float reach)
{
    int best = -1;
    float bestDistance = reach;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float d = pointOnScreen (plot, points[i]).getDistanceFrom (at);
        // A point exactly at the reach still counts, and of two equally near points the later one
        // wins. The result is -1 when none is within reach.
        if (d <= bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

/** The stop whose marker holds the point: 14 s wide around the stop, 2 s beyond the strip's top
    and bottom (the strip's own reach is wider, so a press just off the markers adds a stop). */
int stopAt (const spectral::SpectralAnalyzer& a, juce::Rectangle<float> strip, juce::Point<float> at, float scale)
{
    // Where markers overlap, the stop with the lowest index is taken.
    for (int i = 0; i < juce::jmin (8, a.gradientStopCount()); ++i)
    {
        const float sx = strip.getX() + a.gradientStop (i).position * strip.getWidth();
        if (juce::Rectangle<float> (sx - 7.0f * scale, strip.getY() - 2.0f * scale, 14.0f * scale, strip.getHeight() + 4.0f * scale)
                .contains (at))
            return i;
    }
    return -1;
}

/** A curve point follows the pointer: the end points keep their x, inner ones stay between their
    neighbours; an inner one dragged well out of the box is removed. */
class CurvePointDrag final : public RollGesture
{
public:
    CurvePointDrag (int layer, int point, juce::Rectangle<float> b, float s) : layerId (layer), index (point), box (b), scale (s) {}
    const RollGestureKind& kind() const noexcept override { return scanCurvePointKind; }
    void drag (const RollContext& context, const RollPress& press) override
    {
        // The layer is looked up again on each move instead of being kept as a pointer, since it
        // may be gone before the drag ends.
        auto* set = context.services.scanLayers;
        auto* layer = set != nullptr ? set->find (layerId) : nullptr;
        if (layer == nullptr || index < 0)
            return;
        auto& a = *layer->analyzer;
        auto& points = a.curvePoints;
        if (index >= (int) points.size())
            return;
        const bool inner = index > 0 && index < (int) points.size() - 1;
        if (inner && ! box.expanded (18.0f * scale).contains (press.point()) && points.size() >= 3)
        {
            points.erase (points.begin() + index);
            // The index -1 makes the rest of this drag do nothing; the old index would now name
            // the following point.
            index = -1;
            context.showToast ("Point removed", 4000);
        }
        else
        {
            const auto plot = plotOf (box, scale);
            float x = juce::jlimit (0.0f, 1.0f, (press.x - plot.getX()) / juce::jmax (1.0f, plot.getWidth()));
            const float y = juce::jlimit (0.0f, 1.0f, (plot.getBottom() - press.y) / juce::jmax (1.0f, plot.getHeight()));
            // The fixed ends keep the curve covering the full range. An inner point stays 0.005
            // away from its neighbours: between 0.2 and 0.6 its x is held to 0.205 to 0.595, so
            // the order of the points, and with it the index, stays valid.
            if (index == 0)
                x = 0.0f;
            else if (index == (int) points.size() - 1)
                x = 1.0f;
            else
                x = juce::jlimit (points[(size_t) index - 1].first + 0.005f, points[(size_t) index + 1].first - 0.005f, x);
            points[(size_t) index] = { x, y };
        }
        a.refreshColourSnapshot();
        context.host.repaintRoll();
    }
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

private:
    int layerId, index;
    juce::Rectangle<float> box;
    float scale;
};

/** A gradient stop follows the pointer along the strip once it moved more than 3 pixels; a press
    released without moving opens the stop's colour picker. */
class GradientStopDrag final : public RollGesture
{
public:
    GradientStopDrag (int layer, int stop, juce::Rectangle<float> s, juce::Point<float> at) : layerId (layer), index (stop), strip (s), start (at) {}
    const RollGestureKind& kind() const noexcept override { return scanGradientStopKind; }
    void drag (const RollContext& context, const RollPress& press) override
    {
        // The distance only matters until the first real movement. After that the stop follows the
        // pointer even back to where the press began.
        if (! moved && press.point().getDistanceFrom (start) <= 3.0f)
            return;
        moved = true;
        auto* set = context.services.scanLayers;
        if (auto* layer = set != nullptr ? set->find (layerId) : nullptr)
        {
            layer->analyzer->moveGradientStop (index, juce::jlimit (0.0f, 1.0f, (press.x - strip.getX()) / juce::jmax (1.0f, strip.getWidth())));
            context.host.repaintRoll();
        }
    }
    void end (const RollContext& context, const RollPress&) override
    {
        if (! moved)
            gradientStopEditor::open (context, layerId, index);
    }
    void cancel (const RollContext&) override {}

private:
    int layerId, index;
    juce::Rectangle<float> strip;
    juce::Point<float> start;
    bool moved = false;
};
} // namespace

juce::Rectangle<float> plotOf (juce::Rectangle<float> box, float s)
{
    // For a box 100 high at scale 1, the plot covers 2 to 84 and the strip 87 to 99, counted from
    // the box's top. The minimum height keeps divisions by the plot's height valid in a very small
    // box.
    return { box.getX(), box.getY() + 2.0f * s, box.getWidth(), juce::jmax (1.0f, box.getHeight() - 18.0f * s) };
}

juce::Rectangle<float> stripOf (juce::Rectangle<float> box, float s)
{
    // Below the plot's lowest line, 1 s clear of the box's bottom edge.
    return { box.getX() + 2.0f * s, box.getBottom() - 13.0f * s, box.getWidth() - 4.0f * s, 12.0f * s };
}

// Returns true when the press belongs to the box, even if it changed nothing, and false when it
// lies outside or there is no active layer.
bool press (const RollContext& context, juce::Rectangle<float> box, float s, const RollPress& press)
{
    auto* layer = activeLayer (context);
    const auto p = press.point();
    if (layer == nullptr || ! box.expanded (0.0f, 3.0f).contains (p))
        return false;
    auto& a = *layer->analyzer;
    const auto strip = stripOf (box, s);
    if (strip.expanded (0.0f, 3.0f).contains (p))
    {
        // The custom gradient must be on before the stops are searched, because the press goes on
        // to add or move a stop of that gradient.
        if (! a.isCustomGradient())
            a.setCustomGradient (true);
        int stop = stopAt (a, strip, p, s);
        if (stop < 0)
            stop = a.addGradientStop ((p.x - strip.getX()) / juce::jmax (1.0f, strip.getWidth()));
        // A negative index here means that no stop was hit and none could be added. The press
        // still counts as handled.
        if (stop < 0)
        {
            context.showToast ("Colour strip: 8 stops maximum", 4000);
            return true;
        }
        context.gestures.begin (context, std::make_unique<GradientStopDrag> (layer->id, stop, strip, p));
        context.host.repaintRoll();
        return true;
    }
    ensureCustomCurve (a);
    const auto plot = plotOf (box, s);
    auto& points = a.curvePoints;
    int index = nearestPoint (points, plot, p, 10.0f * s);
    if (index < 0)
    {
        // The curve holds at most 16 points; a press on free space beyond that is taken without
        // adding one.
        if (points.size() >= 16)
            return true;
        const std::pair<float, float> added { juce::jlimit (0.0f, 1.0f, (p.x - plot.getX()) / plot.getWidth()),
                                              juce::jlimit (0.0f, 1.0f, (plot.getBottom() - p.y) / plot.getHeight()) };
        points.push_back (added);
        points = spectral::normaliseCurvePoints (points);
        // Normalising may move the new point to another place in the list, so its index is found
        // by value. If no point equals it any more, the index stays -1 and no drag begins.
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i] == added)
                index = (int) i;
    }
    a.refreshColourSnapshot();
    if (index >= 0)
        context.gestures.begin (context, std::make_unique<CurvePointDrag> (layer->id, index, box, s));
    context.host.repaintRoll();
    return true;
}

// Removes the stop or curve point under the pointer. A right press elsewhere in the box is still
// taken, so it returns true without removing anything.
bool rightPress (const RollContext& context, juce::Rectangle<float> box, float s, const RollPress& press)
{
    auto* layer = activeLayer (context);
    const auto p = press.point();
    if (layer == nullptr || ! box.expanded (0.0f, 3.0f).contains (p))
        return false;
    auto& a = *layer->analyzer;
    const auto strip = stripOf (box, s);
    if (strip.expanded (0.0f, 3.0f).contains (p))
    {
        const int stop = stopAt (a, strip, p, s);
        if (stop >= 0)
        {
            // The switch to a custom gradient is made only once a stop was hit, so a right press
            // beside the markers leaves the gradient's mode alone.
            if (! a.isCustomGradient())
                a.setCustomGradient (true);
            a.removeGradientStop (stop);
        }
        context.host.repaintRoll();
        return true;
    }
    ensureCustomCurve (a);
    auto& points = a.curvePoints;
    const int index = nearestPoint (points, plotOf (box, s), p, 10.0f * s);
    // The first and last points can't be removed, since the curve needs both ends. From three
    // points only the middle one can go, which leaves a straight pair.
    if (index >= 1 && index < (int) points.size() - 1 && points.size() >= 3)
    {
        points.erase (points.begin() + index);
        context.showToast ("Point removed", 4000);
    }
    a.refreshColourSnapshot();
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::scanCurveBox
