/*
 * Holds two drags on a note's pitch LFOs: one draws a new LFO and sets its depth, the other
 * changes the depth or cycle count of an existing one. Drawing needs create() to succeed first,
 * because its steps do nothing without an LFO index. Both measure from the press rather than from
 * the previous step, so rounding does not build up. Both name the dragged LFO in the roll's state,
 * clear it on finish or rollback, and finish by remembering the result as the default for later
 * LFOs.
 */
#include "pianoroll/lfo/LfoGestures.h"

#include "engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/LfoDefaults.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "voice/takes/LfoRenderer.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// In semitones: a drawn LFO released below this depth is cancelled.
constexpr double tinyDepth = 0.1;
constexpr float scaleThresholdPx = 5.0f;
// Horizontal travel that adds one cycle.
constexpr float pixelsPerCycle = 24.0f;

std::vector<model::PitchPoint> flatEnvelope()
{
    model::PitchPoint a, b;
    a.pitch = b.pitch = 1.0;
    b.time = 1.0;
    return { a, b };
}
} // namespace

// Pulls a value within 0.12 of a whole number onto it: 2.9 becomes 3, 2.8 stays. Results below 1
// are excluded, so a shallow depth is never snapped to 0.
double snapNearInteger (double value) noexcept
{
    const double r = std::round (value);
    return r >= 1.0 && std::abs (value - r) <= 0.12 ? r : value;
}

LfoDrawGesture::LfoDrawGesture (const RollContext& context, int id, const RollPress& press)
    : EditingGesture (context), noteId (id), downY (press.y)
{
}

// Adds an LFO between two points of the note's curve. A negative first means the first point and a
// negative last the final one: with 5 points, (1, -1) spans points 1 to 4. An empty span or a
// curve of fewer than two points is refused.
bool LfoDrawGesture::create (const RollContext& context, int first, int last)
{
    auto* seq = sequence();
    if (seq == nullptr)
        return false;
    // The ends are normalised before the points are read, because the indices chosen below are
    // stored as the LFO's anchors.
    seq->normalizePitchCurveEnds (noteId);
    publishNow (context);
    const auto note = seq->findNote (noteId);
    if (! note || note->pitchPoints.size() < 2)
        return false;
    const int n = (int) note->pitchPoints.size();
    const int s = juce::jlimit (0, n - 1, juce::jmax (0, first));
    const int e = last < 0 ? n - 1 : juce::jlimit (0, n - 1, last);
    if (s >= e)
        return false;

    const auto& defaults = LfoDefaults::instance();
    model::PitchLfo lfo;
    lfo.startTime = note->pitchPoints[(size_t) s].time;
    lfo.endTime = note->pitchPoints[(size_t) e].time;
    lfo.startPitch = note->pitchPoints[(size_t) s].pitch;
    lfo.endPitch = note->pitchPoints[(size_t) e].pitch;
    lfo.startAnchor = s;
    lfo.endAnchor = e;
    const double span = (lfo.endTime - lfo.startTime) * juce::jmax (1.0e-9, note->lengthBeats);
    // The rate counts cycles per beat: half of a 4 beat note is 2 beats, so the fallback rate of 4
    // gives 8 cycles.
    lfo.cycles = juce::jmax (1.0, (defaults.remembered ? defaults.rate : 4.0) * span);
    // Nearly flat until the first step sets a depth from the drag.
    lfo.depth = 0.001;
    lfo.tied = true;
    lfo.perpendicular = defaults.remembered && defaults.perpendicular;
    lfo.shapePoints = defaults.remembered && defaults.shape.size() >= 2 ? defaults.shape : engines::lfoShapeSine();
    lfo.depthPoints = flatEnvelope();
    lfo.speedPoints = flatEnvelope();
    const auto points = note->pitchPoints;
    lfo.generatedPoints = voice::renderLfoToPitchPoints (lfo, [&points] (double x) { return model::evaluatePitchCurve (points, x); });
    seq->addPitchLfo (noteId, lfo);
    const auto after = seq->findNote (noteId);
    // Takes the new LFO to be the last in the note's list, and gives -1 when the note or its list
    // is empty.
    lfoIndex = after ? (int) after->pitchLfos.size() - 1 : -1;
    if (lfoIndex < 0)
        return false;
    auto& selection = context.state.selection;
    selection.primaryId = noteId;
    selection.notes.clear();
    selection.notes.insert (noteId);
    context.state.lfo.dragged = { noteId, lfoIndex };
    context.state.lfo.draggedNoteId = noteId;
    publishNow (context);
    return true;
}

bool LfoDrawGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || lfoIndex < 0 || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    // Distance alone counts, so dragging up or down deepens the LFO alike.
    depth = juce::jmax (0.001, snapNearInteger (std::abs (g.pixelsToSemitones (press.y - downY))));
    seq->setPitchLfoDepth (noteId, lfoIndex, depth);
    // The note is fetched after the depth is set, so the refit renders with it. No LFO is skipped:
    // all those on the note are rendered again.
    if (auto note = seq->findNote (noteId); note && lfoAnchors::refit (*note))
        seq->replaceNotes ({ *note });
    return true;
}

bool LfoDrawGesture::finish (const RollContext& context, const RollPress&)
{
    // Cleared ahead of the early returns, so no outcome leaves the LFO marked as dragged.
    context.state.lfo.dragged.clear();
    context.state.lfo.draggedNoteId = -1;
    auto* seq = sequence();
    if (seq == nullptr)
        return false;
    if (depth < tinyDepth || lfoIndex < 0)
    {
        // Released tiny: the press made nothing the user asked for, so it leaves no undo step.
        if (auto transaction = takeTransaction())
            transaction->cancel();
        return false;
    }
    if (const auto note = seq->findNote (noteId); note && lfoIndex < (int) note->pitchLfos.size())
    {
        LfoDefaults::instance().remember (note->pitchLfos[(size_t) lfoIndex], note->lengthBeats);
        // The new LFO is the one edited on its note.
        context.state.lfo.envelopeEdit = { noteId, lfoIndex };
    }
    return false;
}

void LfoDrawGesture::rolledBack (const RollContext& context)
{
    context.state.lfo.dragged.clear();
    context.state.lfo.draggedNoteId = -1;
}

LfoScaleGesture::LfoScaleGesture (const RollContext& context, int id, int index, Mode m, const RollPress& press)
    : EditingGesture (context), noteId (id), lfoIndex (index), mode (m), waiting (m == Mode::depth), downX (press.x),
      downY (press.y)
{
    // The LFO and curve are copied as they were at the press, and each step works from these
    // copies. An unknown note or index gives -1, which turns every step into a no-op.
    if (const auto* note = context.model.notes().findById (noteId); note != nullptr && index >= 0 && index < (int) note->pitchLfos.size())
    {
        atPress = note->pitchLfos[(size_t) index];
        curveAtPress = note->pitchPoints;
    }
    else
        lfoIndex = -1;
    context.state.lfo.dragged = { noteId, lfoIndex };
    context.state.lfo.dragPart = mode == Mode::cycles ? 2 : 0;
    context.state.lfo.draggedNoteId = noteId;
}

bool LfoScaleGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || lfoIndex < 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    if (mode == Mode::cycles)
    {
        // From 4 cycles, 36 px to the right gives 5.5, rounded to 6 unless snapping is bypassed.
        // Dragging far left stops at 0.25.
        double cycles = (press.x - downX) / pixelsPerCycle + atPress.cycles;
        if (! bypassesTimeSnap (press.mods))
            cycles = std::round (cycles);
        seq->setPitchLfoCycles (noteId, lfoIndex, juce::jlimit (0.25, 1000.0, cycles));
        if (auto note = seq->findNote (noteId); note && lfoAnchors::refit (*note))
            seq->replaceNotes ({ *note });
        return true;
    }
    if (waiting)
    {
        // A depth drag starts only beyond 5 px; until then the press still counts as a click,
        // which finish() checks through the same flag.
        if (std::hypot (press.x - downX, press.y - downY) <= scaleThresholdPx)
            return false;
        waiting = false;
    }
    // The peak: the generated point highest above the curve (or furthest from it when none is above).
    const auto heightOf = [this] (const model::PitchPoint& p) { return p.pitch - model::evaluatePitchCurve (curveAtPress, p.time); };
    double peak = 0.0, furthest = 0.0;
    for (const auto& p : atPress.generatedPoints)
    {
        const double h = heightOf (p);
        peak = juce::jmax (peak, h);
        if (std::abs (h) > std::abs (furthest))
            furthest = h;
    }
    const double h = peak >= 1.0e-6 ? peak : furthest;
    // An LFO that lies flat on its curve has no height to scale, and the division below needs one.
    if (std::abs (h) < 1.0e-6)
        return false;
    const auto g = context.surface.geometry();
    // The peak follows the pointer: with a peak of 2 semitones, a move of 1 gives (1 + 2) / 2 =
    // 1.5. The lower limit stops a drag across the curve from turning the LFO upside down.
    double factor = juce::jlimit (0.02, 8.0, (g.pixelsToSemitones (press.y - downY) + h) / h);
    if (atPress.depth > 1.0e-6)
        factor = juce::jlimit (0.02, 8.0, snapNearInteger (atPress.depth * factor) / atPress.depth);
    auto points = atPress.generatedPoints;
    for (auto& p : points)
    {
        const double base = model::evaluatePitchCurve (curveAtPress, p.time);
        // Only the height over the curve is scaled, with the handles' vertical parts to match;
        // times stay. The points are stretched here rather than rendered again.
        p.pitch = base + (p.pitch - base) * factor;
        p.handleInY *= factor;
        p.handleOutY *= factor;
    }
    seq->setPitchLfoPoints (noteId, lfoIndex, points);
    // The depth is stored along with the points because a later refit discards them and renders
    // from the depth.
    seq->setPitchLfoDepth (noteId, lfoIndex, juce::jmax (0.01, factor * atPress.depth));
    return true;
}

bool LfoScaleGesture::finish (const RollContext& context, const RollPress&)
{
    context.state.lfo.dragged.clear();
    context.state.lfo.draggedNoteId = -1;
    auto* seq = sequence();
    if (seq == nullptr)
        return false;
    const auto note = seq->findNote (noteId);
    if (! note || lfoIndex < 0 || lfoIndex >= (int) note->pitchLfos.size())
        return false;
    // Let go of its label (tapped, as its hint offers, or dragged) or of a depth drag, the LFO is
    // the one edited on its note: its envelope line, points and speed controls show there until a
    // press elsewhere. (An empty envelope reads as flat there, so a tap changes nothing in the
    // sketch.) A plain click on its band that never became a drag leaves the double-click on the
    // depth line to open its window.
    if (mode == Mode::cycles || ! waiting)
        context.state.lfo.envelopeEdit = { noteId, lfoIndex };
    LfoDefaults::instance().remember (note->pitchLfos[(size_t) lfoIndex], note->lengthBeats);
    return false;
}

void LfoScaleGesture::rolledBack (const RollContext& context)
{
    context.state.lfo.dragged.clear();
    context.state.lfo.draggedNoteId = -1;
}
} // namespace glimmerkey::pianoroll
