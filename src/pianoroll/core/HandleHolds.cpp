/*
 * Resolves presses that are held: a handle hold links or frees a point's handles, a note hold
 * opens the context menu or selects the note's pitch points. Each resolve function polls its own
 * pending record in the gesture state and disarms it before acting, so one press fires once.
 * dragWhileHeld concerns the handle hold alone and either swallows a small drag or drops the hold.
 * The toggles edit the sequence first and then sync the roll's copy.
 */
#include "pianoroll/core/HandleHolds.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHelpers.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollPress.h"
#include "platform/Clock.h"

#include <cmath>

namespace glimmerkey::pianoroll::holds
{
namespace
{
constexpr std::uint32_t handleHoldMs = 400;
constexpr std::uint32_t noteHoldMs = 250;
constexpr int toggleToastMs = 1500;
constexpr float holdSlackPx = 3.0f;

// The limit itself counts: stamped at 1000 with 400 ms to wait, a tick at 1399 is too early and
// one at 1400 fires.
bool hasWaited (const RollContext& context, std::uint32_t since, std::uint32_t ms)
{
    return platform::Clock::elapsedMs (since, context.nowMs()) >= ms;
}

/** Links a point's handles (mirroring the pressed one) or lets them go; true when now linked. */
template <typename Point>
bool toggleHandles (Point& p, bool inHandlePressed)
{
    // Linking overwrites the side that was not pressed: with the in handle pressed at (-0.5, 0.2),
    // the out handle becomes (0.5, -0.2). Freeing changes the flag alone, so the curve keeps its
    // shape.
    if (p.broken)
    {
        p.broken = false;
        if (inHandlePressed)
        {
            p.handleOutX = -p.handleInX;
            p.handleOutY = -p.handleInY;
        }
        else
        {
            p.handleInX = -p.handleOutX;
            p.handleInY = -p.handleOutY;
        }
        return true;
    }
    p.broken = true;
    return false;
}

void showToggle (const RollContext& context, bool linked)
{
    context.showToast (linked ? "Handles linked" : "Handles independent", toggleToastMs);
}

// The sequence is used without a null check here and in the two toggles below, because
// resolveHandleHold returns first when there is no model. The index is checked against the points
// as they are now, not as they were at the press.
void togglePitchPoint (const RollContext& context, const PendingHold& hold)
{
    auto* sequence = context.model.model();
    const auto note = sequence->findNote (hold.id);
    if (! note || hold.index < 0 || hold.index >= (int) note->pitchPoints.size())
        return;
    auto point = note->pitchPoints[(size_t) hold.index];
    const bool linked = toggleHandles (point, hold.inHandle);
    sequence->setPitchPointBroken (hold.id, hold.index, point.broken);
    sequence->setPitchPointHandles (hold.id, hold.index, point.handleInX, point.handleInY, point.handleOutX, point.handleOutY);
    showToggle (context, linked);
    context.model.syncNotes();
    // The LFOs are left as they are while their dialog edits this note.
    if (! context.hooks.lfoDialogEditsNote (hold.id))
        context.hooks.reanchorNoteLfos (hold.id);
}

void toggleExpressionPoint (const RollContext& context, const PendingHold& hold)
{
    auto* sequence = context.model.model();
    const auto note = sequence->findNote (hold.id);
    if (! note)
        return;
    const int lane = context.state.panels.expression.laneKind;
    // laneKind 1 is pressure, 2 is slide and any other value is pan; kind numbers them 0, 1 and 2.
    const int kind = lane == 1 ? 0 : (lane == 2 ? 1 : 2);
    // A copy: the toggled point reaches the sequence only through the setters below.
    auto curve = note->expressionCurve (kind);
    if (hold.index < 0 || hold.index >= (int) curve.size())
        return;
    const bool linked = toggleLaneHandleLink (curve[(size_t) hold.index], hold.inHandle);
    if (kind == 0)
        sequence->setPressurePoints (hold.id, curve);
    else if (kind == 1)
        sequence->setSlidePoints (hold.id, curve);
    else
        sequence->setPanPoints (hold.id, curve);
    context.model.syncNotes();
    // The lane's LFOs ride its curve: linking or freeing a handle changes the curve between the
    // points they are anchored to.
    context.hooks.reanchorNoteExpressionLfos (hold.id);
    showToggle (context, linked);
}

void toggleLanePoint (const RollContext& context, const PendingHold& hold)
{
    auto* sequence = context.model.model();
    // toggled stays false when the index is out of range or the lambda is not run; then nothing is
    // published and no toast appears.
    bool toggled = false, linked = false;
    sequence->changeCCLane (hold.id, [&] (model::CCAutomationLane& lane) {
        if (hold.index < 0 || hold.index >= (int) lane.points.size())
            return;
        linked = toggleLaneHandleLink (lane.points[(size_t) hold.index], hold.inHandle);
        toggled = true;
    });
    if (! toggled)
        return;
    // The refit comes before the publish, so that its changes to the lane go out together with the
    // toggled point.
    context.hooks.refitCcLaneLfos (hold.id);
    sequence->publishDirtyCCLanes();
    context.model.syncLanes();
    showToggle (context, linked);
}
} // namespace

TickResult resolveHandleHold (const RollContext& context)
{
    auto& hold = context.state.gesture.hold;
    if (! hold.isArmed())
        return {};
    if (! hasWaited (context, hold.stampMs, handleHoldMs))
    {
        // The ring closing around the held handle is drawn from the time alone: with the pointer
        // still and the transport stopped nothing else would paint it.
        context.host.repaintRoll();
        return { true, false };
    }

    const PendingHold fired = hold;
    // Cleared on every path from here, even when nothing is toggled; the copy keeps the kind for
    // the switch below.
    hold.kind = 0;
    const auto& hover = context.state.hover;
    if (context.model.model() == nullptr)
        return {};
    // A busy message thread can reach this tick before the moves of a drag that began in time
    // are handled: the pointer has left the press already, and the drag must not find the pair
    // toggled under it.
    if (const auto now = context.host.pointerNow(); now && std::hypot (now->x - fired.x, now->y - fired.y) > holdSlackPx)
    {
        context.host.repaintRoll();
        return {};
    }
    switch (fired.kind)
    {
        case 1:
            // Hover must still name the point recorded at the press. Otherwise the hold is spent
            // without a toggle, and the user has to press again.
            if (hover.pitchPoint.matches (fired.id, fired.index))
                togglePitchPoint (context, fired);
            break;
        case 3:
            if (hover.expressionPoint.matches (fired.id, fired.index))
                toggleExpressionPoint (context, fired);
            break;
        case 5:
            if (hover.lanePoint.matches (fired.id, fired.index))
                toggleLanePoint (context, fired);
            break;
        default:
            break;
    }
    context.host.repaintRoll();
    return {};
}

TickResult resolveHoldMenu (const RollContext& context)
{
    auto& menu = context.state.gesture.holdMenu;
    if (! menu.armed || menu.noteId < 0)
        return {};
    if (! hasWaited (context, menu.stampMs, noteHoldMs))
        return { true, false };
    menu.armed = false;
    // Delivered later, and only while the roll exists; the note is looked up again then, as it
    // may have gone meanwhile.
    const auto* c = &context;
    // Copied by value, as the menu record may be armed for another note before the message is
    // delivered.
    const int noteId = menu.noteId;
    context.host.postToRoll ([c, noteId] {
        c->model.syncNotes();
        if (c->model.notes().findById (noteId) == nullptr)
            return;
        c->state.gesture.contextMenuTargetId = noteId;
        c->hooks.showNoteContextMenu();
    });
    return {};
}

TickResult resolveHoldSelect (const RollContext& context)
{
    auto& pending = context.state.gesture.holdSelect;
    if (! pending.armed || pending.noteId < 0)
        return {};
    if (! hasWaited (context, pending.stampMs, noteHoldMs))
        return { true, false };
    pending.armed = false;
    auto& selection = context.state.selection;
    // Cleared before the note is looked up, so a note that has gone leaves no points or segments
    // selected.
    selection.clearPoints();
    selection.segments.clear();
    const auto* note = context.model.notes().findById (pending.noteId);
    if (note == nullptr)
        return {};
    for (int i = 0; i < (int) note->pitchPoints.size(); ++i)
        selection.points.insert (note->id, i);
    auto& gesture = context.state.gesture;
    // The drag's origin is the note's pitch and start as they are when the hold fires.
    gesture.dragOriginNote = note->noteNumber;
    gesture.dragOriginBeat = note->startBeat;
    gesture.pointDragArmed = true;
    context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
    context.host.repaintRoll();
    return {};
}

void cancelPendingHold (const RollContext& context)
{
    context.state.gesture.hold.cancel();
}

DragOutcome dragWhileHeld (const RollContext& context, const RollPress& drag)
{
    auto& hold = context.state.gesture.hold;
    if (! hold.isArmed())
        return DragOutcome::goOn;
    // An offset of (2, 2) is about 2.8 px and is swallowed; (3, 1) is about 3.2 px and drops the
    // hold. resolveHandleHold uses the same slack, so both agree on what counts as a drag.
    if (std::hypot (drag.x - hold.x, drag.y - hold.y) <= holdSlackPx)
        return DragOutcome::takenNoRepaint;
    hold.cancel();
    context.host.repaintRoll();
    return DragOutcome::goOn;
}

bool toggleLaneHandleLink (model::AutomationPoint& point, bool inHandlePressed)
{
    const bool linked = toggleHandles (point, inHandlePressed);
    // Mirroring can leave the lane: at value 0.9, an in handle reaching 0.3 down mirrors to an end
    // at 1.2. Freeing moves no handle and needs no clamp. Pitch points call toggleHandles directly
    // and skip this limit.
    if (linked)
        clampHandleOffsets (point); // each handle's end stays inside the lane's 0..1
    return linked;
}
} // namespace glimmerkey::pianoroll::holds
