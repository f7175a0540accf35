/*
 * Turns the armed hold in the gesture state into a partly closed ring around a bezier handle.
 * Locating comes first: it checks that the hold belongs to the requested layer, derives progress
 * from elapsed time, then finds the held point again by id and index and converts its handle to
 * roll pixels. Drawing strokes the arc from that result and reports the covered area. Nothing is
 * stored between paints, so a hold whose note, lane or point has vanished simply draws nothing.
 */
#include "pianoroll/paint/HoldRing.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "model/CCAutomationLane.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Rejects a negative index or one past the end, which covers a point deleted during the hold, and
// then leaves the output pointer as it was.
template <typename Point>
bool pointAt (const std::vector<Point>& points, int index, const Point*& out)
{
    if (! juce::isPositiveAndBelow (index, (int) points.size()))
        return false;
    out = &points[(size_t) index];
    return true;
}
} // namespace

// Progress may already be written when this returns false, so callers must go by the result and
// not by the outputs.
bool HoldRing::locate (const RollPaintContext& c, int layer, juce::Point<float>& tip, float& progress, float& radius)
{
    const auto& hold = c.state.gesture.hold;
    const int kind = hold.isArmed() ? hold.kind : 0;
    // Layers 0, 1 and 2 accept hold kinds 1, 3 and 5; any other kind draws no ring.
    if (kind == 0 || kind != 2 * layer + 1)
        return false;
    // The signed conversion makes a stamp slightly later than the paint's time a small negative
    // number, which fails the next test.
    const float elapsed = (float) (juce::int32) (c.nowMs - hold.stampMs);
    if (elapsed < 120.0f)
        return false;
    // 260 ms gives 0.5, 400 ms gives 1, and a longer hold stays at 1.
    progress = juce::jlimit (0.0f, 1.0f, (elapsed - 120.0f) / 280.0f);

    const auto& geo = c.geometry;
    const float u = geo.uiScale();
    const auto lanes = geo.expressionLaneArea().toFloat();
    // The lane spans values -0.1 to 1.0 from bottom to top, so 0 sits one eleventh of the height
    // above the bottom edge.
    const auto laneY = [&] (double value) {
        return lanes.getBottom() - (float) juce::jlimit (0.0, 1.0, (value + 0.1) / 1.1) * lanes.getHeight();
    };
    if (kind == 1 || kind == 3)
    {
        const auto* note = c.notes.findById (hold.id);
        if (note == nullptr)
            return false;
        const float x0 = geo.beatToX (note->startBeat);
        const float w = geo.pixelsPerBeat() * (float) note->lengthBeats;
        if (kind == 1)
        {
            const model::PitchPoint* p = nullptr;
            if (! pointAt (note->pitchPoints, hold.index, p))
                return false;
            const double base = note->effectivePitch();
            tip = { x0 + w * (float) p->time,
                    geo.pitchToY (base) + geo.rowHeight() * 0.5f + geo.semitonesToPixelsAt (base, p->pitch) };
            // Handle offsets are fractions of the note's length across and rows upward, hence the
            // minus in y.
            tip.x += (float) (hold.inHandle ? p->handleInX : p->handleOutX) * w;
            tip.y -= (float) (hold.inHandle ? p->handleInY : p->handleOutY) * geo.rowHeight();
            radius = 6.0f * u + 5.2f;
            return true;
        }
        const int lane = c.state.panels.expression.laneKind;
        const model::AutomationPoint* p = nullptr;
        if (! pointAt (note->expressionCurve (lane == 1 ? 0 : (lane == 2 ? 1 : 2)), hold.index, p))
            return false;
        tip = { x0 + w * (float) p->time, laneY (p->value) };
        tip.x += (float) (hold.inHandle ? p->handleInX : p->handleOutX) * w;
        // Dividing by 1.1 matches the lane's value span: in a lane 220 pixels high, an offset of
        // 0.1 moves the tip 20 pixels.
        tip.y -= (float) (hold.inHandle ? p->handleInY : p->handleOutY) * lanes.getHeight() / 1.1f;
        radius = 6.0f * u + 3.8f;
        return true;
    }
    if (c.lanes == nullptr)
        return false;
    for (const auto& lane : *c.lanes)
    {
        if (lane.laneId != hold.id)
            continue;
        const model::AutomationPoint* p = nullptr;
        if (! pointAt (lane.points, hold.index, p))
            return false;
        // Here time is in beats, not a fraction of a note: with a 60 pixel keyboard, scroll 4 and
        // 40 pixels per beat, beat 6 lands at 140.
        tip = { (float) geo.keyboardWidth() + (float) (p->time - geo.scrollBeats()) * geo.pixelsPerBeat(), laneY (p->value) };
        tip.x += (float) (hold.inHandle ? p->handleInX : p->handleOutX) * geo.pixelsPerBeat();
        tip.y -= (float) (hold.inHandle ? p->handleInY : p->handleOutY) * lanes.getHeight() / 1.1f;
        radius = 6.0f * u + 3.8f;
        return true;
    }
    return false;
}

juce::Rectangle<int> HoldRing::draw (const RollPaintContext& c, int layer)
{
    juce::Point<float> tip;
    float progress = 0.0f, radius = 0.0f;
    if (! locate (c, layer, tip, progress, radius) || progress <= 0.0f)
        return {};
    juce::Path arc;
    // The arc starts at twelve o'clock and runs clockwise, so half progress ends at the bottom.
    arc.addCentredArc (tip.x, tip.y, radius, radius, 0.0f, 0.0f, progress * juce::MathConstants<float>::twoPi, true);
    const float u = c.geometry.uiScale();
    c.g.setColour (juce::Colour (0xfff97316).withAlpha (0.75f));
    c.g.strokePath (arc, juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The margin covers the stroke, which reaches half its width beyond the radius.
    return juce::Rectangle<float> (tip.x - radius, tip.y - radius, 2.0f * radius, 2.0f * radius)
        .expanded (2.0f * u)
        .getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
