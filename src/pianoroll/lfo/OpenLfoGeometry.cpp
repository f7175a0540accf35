/*
 * Gathers where the open LFO lies on screen into one value, from the note's data, the layout's
 * records and the current zoom, and tests points against its line and label. Callers check that
 * the LFO was found before they use the rest. The result holds plain pointers into the notes and
 * the layout, so it is meant for use at once and not for keeping.
 */
#include "pianoroll/lfo/OpenLfoGeometry.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lfo/LfoInPlaceEdits.h"
#include "pianoroll/paint/LfoBandGeometry.h"

#include <cmath>

namespace glimmerkey::pianoroll::lfoInPlace
{
namespace
{
// Largest vertical distance in pixels from the line that still counts as on it.
constexpr float depthLineReach = 7.0f;
}

bool hasHandles (const model::PitchPoint& p) noexcept
{
    // One offset other than exactly zero is enough for the point to count as having handles.
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

juce::Rectangle<float> OpenLfo::target (const RollLayout& layout, const char* id) const
{
    // Several LFOs can have a target with the same id, so the note and the index must match too.
    for (const auto& t : layout.targets)
        if (t.noteId == noteId && t.index == index && juce::String (t.id) == id)
            return t.bounds;
    return {};
}

juce::Point<float> OpenLfo::handleOf (int i, juce::Point<float> at, bool in) const
{
    // The LFO must be set and i must be a valid depth point, as neither is checked. Offsets are
    // fractions of the LFO's width and depth, and y is subtracted because the screen's y grows
    // downwards: with a width of 200 and depthPixels of 30, an offset of (0.1, 0.5) lies 20 px
    // right and 15 px up.
    const auto& p = lfo->depthPoints[(size_t) i];
    return in ? juce::Point<float> { at.x + width * (float) p.handleInX, at.y - depthPixels * (float) p.handleInY }
              : juce::Point<float> { at.x + width * (float) p.handleOutX, at.y - depthPixels * (float) p.handleOutY };
}

OpenLfo openLfoOf (const RollContext& context)
{
    OpenLfo o;
    o.lfo = openLfo (context, &o.note);
    if (o.lfo == nullptr)
        return o;
    o.noteId = o.note->id;
    o.index = context.state.lfo.envelopeEdit.index;
    const auto& layout = context.surface.layout();
    for (const auto& place : layout.lfos)
        if (place.noteId == o.noteId && place.index == o.index)
            o.place = &place;
    // The target's `from` holds the depth point's index. Those outside the present list are
    // dropped, so each stored index can be used on depthPoints.
    for (const auto& t : layout.targets)
        if (t.noteId == o.noteId && t.index == o.index && juce::String (t.id) == "lfoEnvelopePoint" && t.from >= 0
            && t.from < (int) o.lfo->depthPoints.size())
            o.points.push_back ({ t.from, t.bounds.getCentre() });
    const auto g = context.surface.geometry();
    // The times are fractions of the note: 0.25 to 0.75 of a 4 beat note at 40 px per beat gives
    // 80 px.
    o.width = g.pixelsPerBeat() * (float) ((o.lfo->endTime - o.lfo->startTime) * o.note->lengthBeats);
    o.depthPixels = g.rowHeight() * (float) o.lfo->depth;
    return o;
}

bool onDepthLine (const RollContext& context, juce::Point<float> at, const OpenLfo& o)
{
    if (o.lfo == nullptr || o.place == nullptr || at.x < o.place->x0 - 4.0f || at.x > o.place->x1 + 4.0f
        || ! (o.place->x1 > o.place->x0))
        return false;
    const auto g = context.surface.geometry();
    const auto line = lfoEnvelopeLine (g, *o.note, *o.lfo, lfoCurveOf (context.state.lfo, *o.note), o.place->spanY);
    // Past an end the pointer is measured against the line's height at that end, which is what
    // makes the 4 px overhang work.
    const float x = juce::jlimit (o.place->x0, o.place->x1, at.x);
    return std::abs (at.y - lfoLineYAt (line, o.place->x0, o.place->x1, x)) <= depthLineReach;
}

bool onLabel (juce::Rectangle<float> label, juce::Point<float> at) noexcept
{
    // An empty rectangle is how a missing target is reported. Grown by 3 px it would take presses
    // around its position.
    if (label.isEmpty())
        return false;
    // The second test helps narrow or low labels: 4 px above the top still hits within 7 px of the
    // middle, but not 9 px from it.
    return label.expanded (3.0f).contains (at)
           || (std::abs (at.x - label.getCentreX()) <= 7.0f && at.y >= label.getY() - 5.0f && at.y <= label.getBottom() + 5.0f);
}
} // namespace glimmerkey::pianoroll::lfoInPlace
