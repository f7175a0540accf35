/*
 * Shapes the Bezier handles of a pitch point while the pointer moves. Each step measures the
 * pointer from the point's place on screen, converts that into handle units, writes it to the
 * pressed point and then to the other selected points, and re-anchors the LFOs of the notes it
 * touched. Both constructors list the pressed note in the shared dragEditedIds, and finish and
 * rolledBack empty that list again. A press that has not yet picked a side waits for the first
 * real movement, which also lets finish tell a click from a drag.
 */
#include "pianoroll/curves/HandleDragGesture.h"

#include "model/EditTransaction.h"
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
namespace
{
constexpr float sideDecisionPx = 4.0f;

// Gives the opposite handle the negated offset, which keeps the curve's direction straight through
// the point: an in handle of (-0.2, 1) makes the out handle (0.2, -1).
void setBoth (model::NoteSequence& seq, int id, int index, bool inHandle, double hx, double hy)
{
    if (inHandle)
        seq.setPitchPointHandles (id, index, hx, hy, -hx, -hy);
    else
        seq.setPitchPointHandles (id, index, -hx, -hy, hx, hy);
}
} // namespace

HandleDragGesture::HandleDragGesture (const RollContext& context, const Press& p, const RollPress& press)
    : EditingGesture (context), pressed (p), downX (press.x), downY (press.y)
{
    context.state.curveEdit.dragEditedIds = { pressed.noteId };
}

// Continues under a transaction the caller already holds; ownership moves to the base class.
HandleDragGesture::HandleDragGesture (const RollContext& context, const Press& p, juce::Point<float> pressedAt,
                                      std::unique_ptr<model::EditTransaction> adopted)
    : EditingGesture (context, std::move (adopted)), pressed (p), downX (pressedAt.x), downY (pressedAt.y)
{
    context.state.curveEdit.dragEditedIds = { pressed.noteId };
}

bool HandleDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto found = curveGeometry::noteWithPoint (seq, pressed.noteId, pressed.index, press);
    if (! found)
        return false;
    const auto& note = *found;
    bool justDecided = false;
    // Below 4 px of travel nothing is written and shaped stays false, so the press can still end
    // as a click.
    if (pressed.sideUndecided)
    {
        if (std::hypot (press.x - downX, press.y - downY) < sideDecisionPx)
            return false;
        // Moving left picks the in handle. Moving right or straight up or down picks the out
        // handle.
        pressed.inHandle = downX > press.x;
        pressed.sideUndecided = false;
        justDecided = true;
    }
    shaped = true;
    const auto g = context.surface.geometry();
    const auto screen = hits::noteScreen (g, note);
    if (screen.width <= 0.0f)
        return false;
    const auto at = curveGeometry::pointOnScreen (g, note, pressed.index);
    double dx = press.x - at.x, dy = press.y - at.y;
    if (locksAxis (press.mods))
    {
        // The larger offset survives; on a tie the drag stays horizontal.
        if (std::abs (dx) < std::abs (dy))
            dx = 0.0;
        else
            dy = 0.0;
    }
    // Handle x is a fraction of the note's width, handle y is in semitones: 30 px on a 120 px wide
    // note gives 0.25 at any zoom.
    const double hx = dx / screen.width;
    const double hy = g.pixelsToSemitones ((float) dy);

    auto point = note.pitchPoints[(size_t) pressed.index];
    // Handles freshly pulled out start as a linked pair. The local copy is updated too, because
    // the branches below read it.
    if (justDecided && point.broken)
    {
        seq->setPitchPointBroken (pressed.noteId, pressed.index, false);
        point.broken = false;
    }
    if (! point.broken)
        setBoth (*seq, pressed.noteId, pressed.index, pressed.inHandle, hx, hy);
    else if (press.mods.isCtrlDown() || press.mods.isCommandDown())
    {
        // The other handle moves against this one by the same amount: when hx goes from -0.2 to
        // -0.3, an opposite x of 0.4 becomes 0.5.
        const double oldX = pressed.inHandle ? point.handleInX : point.handleOutX;
        const double oldY = pressed.inHandle ? point.handleInY : point.handleOutY;
        const double otherX = (pressed.inHandle ? point.handleOutX : point.handleInX) - (hx - oldX);
        const double otherY = (pressed.inHandle ? point.handleOutY : point.handleInY) - (hy - oldY);
        if (pressed.inHandle)
            seq->setPitchPointHandles (pressed.noteId, pressed.index, hx, hy, otherX, otherY);
        else
            seq->setPitchPointHandles (pressed.noteId, pressed.index, otherX, otherY, hx, hy);
    }
    else
        seq->setPitchPointHandle (pressed.noteId, pressed.index, pressed.inHandle, hx, hy);

    // The other selected points take the same shape, so a run of points can be smoothed at once.
    std::vector<int> touched { pressed.noteId };
    for (const auto& [noteId, index] : context.state.selection.points)
    {
        // The pressed point is already written, and its direct neighbours on the same note keep
        // their handles: a drag on index 3 skips 2, 3 and 4.
        if (noteId == pressed.noteId && std::abs (index - pressed.index) <= 1)
            continue;
        if (point.broken)
            seq->setPitchPointHandle (noteId, index, pressed.inHandle, hx, hy);
        else
            setBoth (*seq, noteId, index, pressed.inHandle, hx, hy);
        if (touched.back() != noteId)
            touched.push_back (noteId);
    }
    for (const int id : touched)
        if (! context.hooks.lfoDialogEditsNote (id))
            context.hooks.reanchorNoteLfos (id);
    return true;
}

bool HandleDragGesture::finish (const RollContext& context, const RollPress&)
{
    context.state.curveEdit.dragEditedIds.clear();
    // Handles are removed only when the press asked for it and no step got past the side decision.
    if (! pressed.clearsOnClick || shaped || sequence() == nullptr)
        return false;
    sequence()->clearPitchPointHandles (pressed.noteId, pressed.index);
    if (! context.hooks.lfoDialogEditsNote (pressed.noteId))
        context.hooks.reanchorNoteLfos (pressed.noteId);
    return true;
}

void HandleDragGesture::rolledBack (const RollContext& context)
{
    context.state.curveEdit.dragEditedIds.clear();
}
} // namespace glimmerkey::pianoroll
