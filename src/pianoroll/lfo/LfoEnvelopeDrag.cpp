/*
 * Turns each pointer move into a new depth or speed envelope for the LFO named by the roll's
 * envelopeEdit state. A step looks the note up afresh, picks the routine for the dragged part,
 * changes one point in a copy of the envelope and writes the whole list back. The point's index is
 * fixed at the press, so the time limits here also keep the points in order under the drag. The
 * dragging flag set at the press is cleared both on finishing and on rollback.
 */
#include "pianoroll/lfo/LfoEnvelopeDrag.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/lfo/LfoInPlaceEdits.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Least distance kept between an inner point and its neighbours, as a fraction of the LFO's range.
constexpr double envelopeGap = 0.01;

/** Shortens a handle (both components) so that its width stays within `limit`. */
void limitHandle (double& x, double& y, double limit) noexcept
{
    // Scaling both components keeps the handle's direction: (-0.4, 0.2) with a limit of 0.1
    // becomes (-0.1, 0.05). A limit of 0 removes the handle.
    const double w = std::abs (x);
    if (w > limit && w > 0.0)
    {
        const double scale = juce::jmax (0.0, limit) / w;
        x *= scale;
        y *= scale;
    }
}

/** A time of the envelope's point `i`: the ends stay at 0 and 1, the others between neighbours. */
double heldTime (const std::vector<model::PitchPoint>& points, int i, double t) noexcept
{
    const int n = (int) points.size();
    if (i == 0)
        return 0.0;
    if (i == n - 1)
        return 1.0;
    // Neighbours at 0.2 and 0.5 allow 0.21 to 0.49. When they are less than two gaps apart the
    // limits cross, and the point keeps the time it has.
    const double lo = points[(size_t) i - 1].time + envelopeGap, hi = points[(size_t) i + 1].time - envelopeGap;
    return lo <= hi ? juce::jlimit (lo, hi, t) : points[(size_t) i].time;
}
} // namespace

LfoEnvelopeDrag::LfoEnvelopeDrag (const RollContext& context, Part p, int i, juce::Point<float> at, juce::Rectangle<float> panel,
                                  juce::Point<float> down)
    : EditingGesture (context), part (p), index (i), pointAt (at), speedPanel (panel), downAt (down)
{
    auto& lfo = context.state.lfo;
    if (part == Part::speedPoint)
        lfo.selectedSpeedPoint = index;
    else
    {
        // A handle drag selects the point it belongs to, but only a drag of the point itself
        // raises the dragging flag.
        lfo.selectedEnvelopePoint = index;
        lfo.envelopePointDragging = part == Part::depthPoint;
    }
}

bool LfoEnvelopeDrag::step (const RollContext& context, const RollPress& press)
{
    // The sequence, not the roll's copy: the press may have edited the envelope inside this
    // drag's transaction, before anything was published.
    const auto ref = context.state.lfo.envelopeEdit;
    // The found note is a local copy that lives for the whole step, so the note and LFO handed on
    // below keep their values from before this step's writes.
    const auto found = sequence() != nullptr ? sequence()->findNote (ref.noteId) : std::nullopt;
    if (! found || ref.index < 0 || ref.index >= (int) found->pitchLfos.size() || ! std::isfinite (press.x)
        || ! std::isfinite (press.y))
        return false;
    const auto* note = &*found;
    const auto* lfo = &found->pitchLfos[(size_t) ref.index];
    // A click leaves the point where the press put it (a release where it was pressed is no drag).
    moved = moved || press.point() != downAt;
    // Once set, the flag stays set: bringing the pointer back to where it was pressed still counts
    // as a step.
    if (! moved)
        return false;
    switch (part)
    {
        case Part::depthPoint: return depthPointStep (context, press, *note, *lfo);
        case Part::depthHandleIn:
        case Part::depthHandleOut: return handleStep (context, press, *note, *lfo);
        case Part::speedPoint: return speedPointStep (context, press, *note, *lfo);
    }
    return false;
}

bool LfoEnvelopeDrag::depthPointStep (const RollContext& context, const RollPress& press, const model::NoteData& note,
                                      const model::PitchLfo& lfo)
{
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, note);
    auto points = lfo.depthPoints;
    // The width and the depth are divisors below, so a note too narrow or an LFO too flat is left
    // alone.
    if (! (s.width > 1.0f) || ! (lfo.depth > 1e-6) || index < 0 || index >= (int) points.size())
        return false;
    const auto& m = press.mods;
    double f = (press.x - s.x) / s.width;
    if (! m.isAltDown() && ! m.isCtrlDown() && note.lengthBeats > 0.0)
        f = (snapBeat (context, note.startBeat + f * note.lengthBeats, false) - note.startBeat) / note.lengthBeats;
    const double t0 = lfo.startTime, t1 = lfo.endTime;
    // The pointer's note fraction becomes a fraction of the LFO, then is held between the
    // neighbours. The curve is read at that held time, not under the pointer.
    const double c = heldTime (points, index, (f - t0) / juce::jmax (1e-9, t1 - t0));
    const double curve = model::evaluatePitchCurve (note.pitchPoints, t0 + (t1 - t0) * c);
    // Height over the note's curve as a share of the depth: 1 semitone above it at depth 2 gives
    // 0.5. It stays unlimited here because values above 1 drive the depth growth below.
    const double u = (g.pixelsToSemitonesAt (note.effectivePitch(), press.y - s.centre) - curve) / lfo.depth;
    double value = juce::jlimit (0.0, 1.0, u);
    // The snap works on semitones: 0.48 of depth 2 is 0.96, which snaps to 1 and gives 0.5.
    // Rounding up can pass the depth itself, as 1.95 to 2, hence the second limit.
    if (! m.isCtrlDown())
        value = juce::jlimit (0.0, 1.0, snapNearInteger (value * lfo.depth) / lfo.depth);
    auto& p = points[(size_t) index];
    // An unchanged point is not written again, except when the pull above the top still has to
    // deepen the LFO.
    if (std::abs (p.time - c) < 1e-12 && std::abs (p.pitch - value) < 1e-12 && ! (u > 1.02))
        return false;
    p.time = c;
    p.pitch = value;
    lfoInPlace::writeDepthEnvelope (context, points);
    // Pulled above the envelope's top, the LFO grows deeper.
    if (u > 1.02)
    {
        const auto ref = context.state.lfo.envelopeEdit;
        // At depth 2 a pull to u = 1.1 gives depth 2.2, which brings the full-height point up to
        // the pointer. The depth is set before the refit because the refit renders from it.
        sequence()->setPitchLfoDepth (ref.noteId, ref.index, juce::jmax (0.01, u * lfo.depth));
        context.hooks.reanchorNoteLfos (ref.noteId);
    }
    return true;
}

bool LfoEnvelopeDrag::handleStep (const RollContext& context, const RollPress& press, const model::NoteData& note,
                                  const model::PitchLfo& lfo)
{
    const auto g = context.surface.geometry();
    const double width = g.pixelsPerBeat() * (lfo.endTime - lfo.startTime) * note.lengthBeats;
    auto points = lfo.depthPoints;
    if (! (width > 1.0) || ! (lfo.depth > 1e-6) || index < 0 || index >= (int) points.size())
        return false;
    // Handle offsets are fractions of the LFO's range: 20 px left of the point in an LFO 200 px
    // wide is -0.1. The point does not move during a handle drag, so its place at the press serves
    // every step.
    const double hx = (press.x - pointAt.x) / width;
    const double hy = g.pixelsToSemitones (press.y - pointAt.y) / lfo.depth;
    auto& p = points[(size_t) index];
    const bool first = index == 0, last = index + 1 == (int) points.size();
    if (part == Part::depthHandleIn)
    {
        p.handleInX = juce::jmin (0.0, hx);
        p.handleInY = hy;
        // The handle may not reach before time 0, nor the outgoing one past time 1.
        limitHandle (p.handleInX, p.handleInY, p.time);
        if (last)
            p.handleOutX = p.handleOutY = 0.0;
        else if (! p.broken)
        {
            p.handleOutX = -p.handleInX;
            p.handleOutY = -p.handleInY;
            // The mirrored side has its own room: at time 0.8 an incoming width of 0.4 is mirrored
            // and then halved to 0.2, height included.
            limitHandle (p.handleOutX, p.handleOutY, 1.0 - p.time);
        }
    }
    else
    {
        p.handleOutX = juce::jmax (0.0, hx);
        p.handleOutY = hy;
        limitHandle (p.handleOutX, p.handleOutY, 1.0 - p.time);
        if (first)
            p.handleInX = p.handleInY = 0.0;
        else if (! p.broken)
        {
            p.handleInX = -p.handleOutX;
            p.handleInY = -p.handleOutY;
            limitHandle (p.handleInX, p.handleInY, p.time);
        }
    }
    lfoInPlace::writeDepthEnvelope (context, points);
    return true;
}

bool LfoEnvelopeDrag::speedPointStep (const RollContext& context, const RollPress& press, const model::NoteData& note,
                                      const model::PitchLfo& lfo)
{
    auto points = lfo.speedPoints;
    if (speedPanel.isEmpty() || index < 0 || index >= (int) points.size())
        return false;
    double f = (press.x - speedPanel.getX()) / speedPanel.getWidth();
    const double span = lfo.endTime - lfo.startTime;
    if (! press.mods.isAltDown() && span > 1e-9 && note.lengthBeats > 1e-9)
    {
        // Through beats and back: for a range of 0.25 to 0.75 in a 4 beat note at beat 8, f = 0.5
        // is beat 10. Unlike the depth point, Ctrl does not turn this snap off.
        const double beat = (span * f + lfo.startTime) * note.lengthBeats + note.startBeat;
        f = ((snapBeat (context, beat, false) - note.startBeat) / note.lengthBeats - lfo.startTime) / span;
    }
    auto& p = points[(size_t) index];
    p.time = heldTime (points, index, f);
    // The panel's bottom edge is 0 and its top edge 1.
    p.pitch = juce::jlimit (0.0, 1.0, (double) ((speedPanel.getBottom() - press.y) / speedPanel.getHeight()));
    lfoInPlace::writeSpeedEnvelope (context, points);
    return true;
}

bool LfoEnvelopeDrag::finish (const RollContext& context, const RollPress&)
{
    context.state.lfo.envelopePointDragging = false;
    return false;
}

void LfoEnvelopeDrag::rolledBack (const RollContext& context)
{
    auto& lfo = context.state.lfo;
    lfo.envelopePointDragging = false;
}
} // namespace glimmerkey::pianoroll
