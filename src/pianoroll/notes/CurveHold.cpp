/*
 * Runs the hold on a note's curve: keep the press still long enough and the note is selected as a
 * whole. arm selects the two pitch points around the press, records the start time and makes sure
 * the roll timer runs. Each tick then drops the hold, waits, or completes it by cancelling the
 * note move in progress and replacing the selection. The shared record is curveEdit.noteHold; tick
 * leaves it alone while its segmentHold flag is set.
 */
#include "pianoroll/notes/CurveHold.h"

#include "model/NoteData.h"
#include "platform/Clock.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/gestures/RollGestureSlot.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/press/RollPress.h"

#include <cstring>

namespace glimmerkey::pianoroll::curveHold
{
namespace
{
void disarm (const RollContext& context)
{
    context.state.curveEdit.noteHold.armed = false;
    // Clears the ring that the waiting ticks draw.
    context.host.repaintRoll();
}
} // namespace

void arm (const RollContext& context, const model::NoteData& note, const RollPress& press, double position)
{
    const auto& points = note.pitchPoints;
    // A single point has no segment to hold, so nothing is armed and the selection stays
    // untouched.
    if (points.size() < 2)
        return;
    // With points at 0, 0.5 and 1, position 0.7 gives 1, so points 1 and 2 are taken. Exactly 0.5
    // matches the earlier segment first, and a position outside the curve keeps segment 0.
    int k = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].time <= position && position <= points[i + 1].time)
        {
            k = (int) i;
            break;
        }
    auto& state = context.state;
    auto& hold = state.curveEdit.noteHold;
    hold.armed = true;
    hold.segmentHold = false;
    hold.noteId = note.id;
    hold.startMs = context.nowMs();
    hold.anchorX = press.x;
    hold.anchorY = press.y;
    hold.first = k;
    hold.second = k + 1;

    // Old points and segments are cleared first, so just the two ends of the held segment remain
    // selected.
    auto& selection = state.selection;
    selection.wholeNoteSelection = false;
    selection.segments.clear();
    selection.clearPoints();
    selection.points.insert (note.id, k);
    selection.points.insert (note.id, k + 1);
    context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
    // A note already sounding bends to the value of the point the hold starts from.
    if (noteAudition::sounding (context) >= 0)
        noteAudition::bend (context, noteAudition::bendFor (context, points[(size_t) k].pitch));
    // A still pointer sends no events, so the hold can complete only through the timer. One
    // already running is left as it is.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

TickResult tick (const RollContext& context)
{
    auto& state = context.state;
    auto& hold = state.curveEdit.noteHold;
    if (! hold.armed || hold.segmentHold)
        return {};
    const auto* kind = context.gestures.activeKind();
    const bool grabbing = kind != nullptr && std::strcmp (kind->name, noteMoveKind.name) == 0;
    // The hold lasts only while the note move is the active gesture and stays within slackPx. Once
    // dropped, moving back to the start does not revive it; a new arm is needed.
    if (! grabbing || state.gesture.maxDragDistance > slackPx)
    {
        disarm (context);
        return {};
    }
    if (platform::Clock::elapsedMs (hold.startMs, context.nowMs()) < holdMs)
    {
        context.host.repaintRoll(); // the ring fills
        return { true, false };
    }

    // Kept still: the grab lets go (nothing moved, so no undo step is left) and the note shows
    // as a box of whole notes with its handles.
    const int noteId = hold.noteId;
    // Disarmed before the cancel, so anything that the cancel sets off finds no hold armed.
    hold.armed = false;
    context.gestures.cancel (context);
    auto& selection = state.selection;
    // Looked up after the cancel, and the selection is set only now, so nothing the cancel does to
    // it can undo the result. If the note is gone, the selection is left as it is.
    if (context.model.notes().findById (noteId) != nullptr)
    {
        selection.clearPoints();
        selection.segments.clear();
        selection.notes.clear();
        selection.notes.insert (noteId);
        selection.primaryId = noteId;
        selection.wholeNoteSelection = true;
    }
    // Takes back the crosshair that arm set.
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    context.host.repaintRoll();
    return {};
}
} // namespace glimmerkey::pianoroll::curveHold
