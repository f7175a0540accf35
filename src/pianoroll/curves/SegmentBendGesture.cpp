/*
 * Turns an Alt press on a pitch-curve segment into edits of the two handles that face each other
 * across it. Both constructors publish the segment in the shared curve-edit state, and finish and
 * rolledBack each clear it again. One constructor breaks the handle pairs at once; the other holds
 * every model change back until the pointer has left the click zone. From then on each step
 * recomputes both handles from the pointer alone, so steps don't build on one another.
 */
#include "pianoroll/curves/SegmentBendGesture.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
SegmentBendGesture::SegmentBendGesture (const RollContext& context, int id, int k)
    : EditingGesture (context), noteId (id), segment (k)
{
    auto& drag = context.state.curveEdit.segmentDrag;
    drag = { true, noteId, segment, segment + 1 };
    context.state.curveEdit.dragEditedIds = { noteId };
    breakHandles();
}

SegmentBendGesture::SegmentBendGesture (const RollContext& context, int id, int k, const RollPress& clickPress)
    : EditingGesture (context), noteId (id), segment (k), click (id, clickPress)
{
    auto& drag = context.state.curveEdit.segmentDrag;
    drag = { true, noteId, segment, segment + 1 };
    context.state.curveEdit.dragEditedIds = { noteId };
}

// Runs its edits once per gesture, since step calls it on every move. Both end points have to be
// broken before the first handle is written, or moving an inner handle could drag its outer
// partner along.
void SegmentBendGesture::breakHandles()
{
    if (handlesBroken)
        return;
    handlesBroken = true;
    if (auto* seq = sequence())
    {
        seq->setPitchPointBroken (noteId, segment, true);
        seq->setPitchPointBroken (noteId, segment + 1, true);
    }
}

bool SegmentBendGesture::step (const RollContext& context, const RollPress& press)
{
    // While the click is still armed the step reports no change, so a release can still add a
    // point to an untouched curve.
    if (click.isArmed())
    {
        click.follow (press);
        if (click.isArmed())
            return false;
    }
    breakHandles();
    auto* seq = sequence();
    auto found = seq != nullptr ? seq->findNote (noteId) : std::nullopt;
    if (! found || segment < 0 || segment + 1 >= (int) found->pitchPoints.size() || ! std::isfinite (press.x)
        || ! std::isfinite (press.y) || found->lengthBeats <= 0.0)
        return false;
    // An automatic end point takes the value the curve shows before its handle changes the curve.
    for (const int i : { segment, segment + 1 })
        if (found->pitchPoints[(size_t) i].original)
        {
            seq->setPitchPointValue (noteId, i, model::evaluatePitchCurve (found->pitchPoints, found->pitchPoints[(size_t) i].time));
            // The note is looked up again so that the second end point is evaluated on a curve
            // that already holds the first one's new value.
            found = seq->findNote (noteId);
        }
    const auto& a = found->pitchPoints[(size_t) segment];
    const auto& b = found->pitchPoints[(size_t) segment + 1];
    const double span = b.time - a.time;
    // Times are fractions of the note, and the span is a divisor just below.
    if (span < 0.001)
        return false;
    const auto g = context.surface.geometry();
    const auto screen = hits::noteScreen (g, *found);
    const double time = (g.xToBeat (press.x) - found->startBeat) / found->lengthBeats;
    const double u = juce::jlimit (0.05, 0.95, (time - a.time) / span);
    const double v = g.pixelsToSemitonesAt (found->effectivePitch(), press.y - screen.centre);
    // Both handles end at the same time and pitch. With A at 0.2, B at 0.6 and the pointer at 0.5,
    // u is 0.75: A's handle reaches 0.3 forward and B's 0.1 back, so both meet at 0.5.
    seq->setPitchPointHandles (noteId, segment, a.handleInX, a.handleInY, u * span, v - a.pitch);
    seq->setPitchPointHandles (noteId, segment + 1, -(1.0 - u) * span, v - b.pitch, b.handleOutX, b.handleOutY);
    // The bend reads the pointer against the content, so a scroll needs no anchor shift.
    autoScrollAtEdges (context, press.x, press.y, false);
    if (! context.hooks.lfoDialogEditsNote (noteId))
        context.hooks.reanchorNoteLfos (noteId);
    return true;
}

bool SegmentBendGesture::finish (const RollContext& context, const RollPress& press)
{
    context.state.curveEdit.segmentDrag = {};
    context.state.curveEdit.dragEditedIds.clear();
    return click.isArmed() && sequence() != nullptr && click.release (context, *sequence(), press);
}

void SegmentBendGesture::rolledBack (const RollContext& context)
{
    context.state.curveEdit.segmentDrag = {};
    context.state.curveEdit.dragEditedIds.clear();
}
} // namespace glimmerkey::pianoroll
