/*
 * Turns one poll of a game controller into cursor movement, edits, selection, scrolling, zooming
 * and commands on the piano roll. handleFrame runs the steps in a fixed order: the cursor is moved
 * and snapped first, because scrolling, the A button and the box selection all read its snapped
 * beat and row. What must survive between polls lives in GamepadControlState, while the mode, the
 * cursor and the box anchor live in the overlay state. The mode decides who gets the d-pad: the
 * cursor in cursorMode, the held note in the other two, until A is released or the controller
 * disconnects.
 */
#include "pianoroll/gamepad/GamepadControl.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/gamepad/GamepadQuickMenu.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/NoteKeys.h"
#include "pianoroll/notes/NotesState.h"
#include "platform/GamepadManager.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::gamepadcontrol
{
namespace
{
constexpr float stickMoved = 0.01f;
constexpr float triggerDown = 0.3f;
// Counted in polls, the one of the press included, so the time A must be held depends on how often
// handleFrame is called; the two repeat delays below are in milliseconds.
constexpr int holdPollsToEdit = 12;
constexpr int firstRepeatMs = 350;
constexpr int nextRepeatMs = 70;
constexpr float edgeMargin = 40.0f;
constexpr int lastToolInCycle = toolStamp;

enum Mode
{
    cursorMode = 0,
    lengthenMode = 1,
    moveMode = 2
};

// Rounds to the nearest multiple of step, which must not be zero: beat 2.3 at step 0.25 gives 9.2,
// rounded to 9, hence 2.25.
double snapTo (double beat, double step) noexcept
{
    return std::round (beat / step) * step;
}

// Brings the fields derived from the raw position (row and snappedBeat) back in line after beat or
// pitch was changed directly. The pitch is rounded to a row and held to 0..127.
void stampMove (GamepadCursor& cursor, std::int64_t now, double step)
{
    cursor.row = juce::jlimit (0, 127, (int) std::round (cursor.pitch));
    cursor.snappedBeat = snapTo (cursor.beat, step);
    cursor.lastInputMs = now;
    cursor.active = true;
}

bool anyDpad (const platform::GamepadState& p) noexcept
{
    return p.dpadUp || p.dpadDown || p.dpadLeft || p.dpadRight;
}

bool anyDpadPressed (const platform::ButtonEdges& e) noexcept
{
    return e.dpadUpPressed || e.dpadDownPressed || e.dpadLeftPressed || e.dpadRightPressed;
}

// Ends a hold without touching the notes. Going back to cursorMode is what gives the d-pad back to
// the cursor, and a holdStepDepth of -1 makes the next hold record an undo step of its own.
void forgetHeldNote (GamepadControlState& s, GamepadView& view)
{
    view.mode = cursorMode;
    s.holdFrames = 0;
    s.grabbedNoteId = -1;
    s.createdNoteId = -1;
    s.holdStepDepth = -1;
}

/** An edit of the note A holds. What one hold does is one undo step: a placed note and its
    lengthening go together, and so do all the moves of a grabbed note. The step is recorded
    again when anything else changed the history since (an undo, another edit). */
template <typename Edit>
void editWithinHoldStep (const RollContext& context, GamepadControlState& s, Edit&& edit)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return;
    // The depth alone would miss one case: with the hold's step at depth 5, another edit makes it
    // 6 and an undo brings it back to 5, but now there is something to redo. Either sign starts a
    // new step.
    if (s.holdStepDepth < 0 || s.holdStepDepth != sequence->undoDepth() || sequence->canRedo())
        sequence->pushUndoState();
    edit (*sequence);
    // Read after the edit, so that the next edit of the same hold finds the depth unchanged and
    // joins this step.
    s.holdStepDepth = sequence->undoDepth();
    context.model.syncNotes();
    context.host.repaintRoll();
}

// Resets the gamepad's traces on the roll. wasShown is worked out before forgetHeldNote, which
// overwrites the mode it reads; when nothing was shown, further polls without a controller cause
// no repaint.
void disconnected (const RollContext& context, GamepadControlState& s)
{
    auto& view = context.state.overlays.gamepad;
    // Whatever A was holding is let go: the note stays as last edited, nothing waits for a release
    // that will never come.
    const bool wasShown = s.used || view.cursor.active || view.mode != cursorMode || view.boxSelect;
    forgetHeldNote (s, view);
    if (! wasShown)
        return;
    s.used = false;
    view.cursor.active = false;
    view.boxSelect = false;
    context.host.repaintRoll();
}

// Moves the cursor by the stick, then by whole d-pad steps. A d-pad press steps at once, and
// holding repeats: pressed at 1000 ms, it steps again from 1350 ms and then at least 70 ms apart.
void moveCursor (const RollContext& context, GamepadControlState& s, const platform::GamepadState& pad,
                 const platform::ButtonEdges& edges, double step, std::int64_t now)
{
    auto& cursor = context.state.overlays.gamepad.cursor;
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    const double left = g.xToBeat (grid.getX()), right = g.xToBeat (grid.getRight());
    // One pixel is taken off the lower edge to read the last row inside the grid, not the one that
    // starts at its border.
    const int top = g.yToNoteNumber (grid.getY()), bottom = g.yToNoteNumber (grid.getBottom() - 1.0f);

    // A cursor that is not active may have been left out of view, so the first d-pad press starts
    // it from the middle of the visible beats and pitches.
    if (! cursor.active && anyDpadPressed (edges))
    {
        cursor.beat = 0.5 * (left + right);
        cursor.pitch = 0.5 * (top + bottom);
    }
    cursor.update (pad.leftX, pad.leftY, pad.connected, left, right, std::min (top, bottom), std::max (top, bottom),
                   platform::GamepadManager::instance().cursorSpeed, now);

    if (anyDpadPressed (edges))
        s.dpadRepeatMs = now + firstRepeatMs;
    else if (anyDpad (pad) && now >= s.dpadRepeatMs)
        s.dpadRepeatMs = now + nextRepeatMs;
    else
        return;
    if (pad.dpadUp)
        cursor.pitch = std::min (127.0, cursor.pitch + 1.0);
    if (pad.dpadDown)
        cursor.pitch = std::max (0.0, cursor.pitch - 1.0);
    if (pad.dpadRight)
        cursor.beat += step;
    if (pad.dpadLeft)
        cursor.beat = std::max (0.0, cursor.beat - step);
    // The d-pad changed the raw beat and pitch after the stick update, so the row, the snapped
    // beat and the time of last input are refreshed here.
    stampMove (cursor, now, step);
}

// Scrolls a little on each poll while the cursor is within 40 pixels of a grid edge or beyond it.
// It measures from the snapped position, so handleFrame snaps before calling it.
void autoScroll (const RollContext& context)
{
    const auto& cursor = context.state.overlays.gamepad.cursor;
    if (! cursor.active)
        return;
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    const float x = g.beatToX (cursor.snappedBeat) - grid.getX();
    const float y = g.noteRowToY (cursor.row) - grid.getY();
    // The lower limit can be negative, by the slack that leaves room before the first bar
    // according to the preference.
    if (x < edgeMargin)
        view.scrollX = std::max (-viewport::beatScrollSlack (view, context.services.preferences->viewBeforeBarOne),
                                 view.scrollX - 0.5f);
    else if (x > grid.getWidth() - edgeMargin)
        view.scrollX += 0.5f;
    if (y < edgeMargin)
        view.scrollY = g.clampRowScroll (view.scrollY - 0.3f);
    else if (y > grid.getHeight() - edgeMargin)
        view.scrollY = g.clampRowScroll (view.scrollY + 0.3f);
}

// The change is proportional to the current zoom, so zooming feels even at any scale: with the
// stick fully to one side, a zoomX of 100 becomes 102 in one poll. Deflections up to 0.1 are
// ignored, so a stick resting slightly off centre does not zoom.
void zoom (const RollContext& context, const platform::GamepadState& pad)
{
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    if (std::abs (pad.rightX) > 0.1f)
        view.zoomX = juce::jlimit (1.0f, std::max ((float) g.contentBeats(), 128.0f), view.zoomX + pad.rightX * 0.02f * view.zoomX);
    if (std::abs (pad.rightY) > 0.1f)
        view.zoomY = juce::jlimit (1.0f, 42.0f, view.zoomY - pad.rightY * 0.015f * view.zoomY);
}

// Points and segments are dropped too, so that later commands act on this note and not on an
// earlier pitch point selection.
void selectOnly (const RollContext& context, int id)
{
    auto& selection = context.state.selection;
    selection.notes.clear();
    selection.notes.insert (id);
    selection.primaryId = id;
    selection.clearPoints();
    selection.segments.clear();
}

/** A note already sounding that pitch at that beat (its curve, if any, within a semitone of its
    row there): A then places nothing. */
bool pitchTaken (const RollContext& context, int key, double beat)
{
    // The end is exclusive: a note from beat 2 to 3 leaves beat 3 free, so notes can be placed end
    // to end. Ghosted notes never block.
    for (const auto& note : context.model.notes())
        if (! note.ghosted && note.noteNumber == key && note.startBeat <= beat && beat < note.endBeat()
            && (note.pitchPoints.empty() || std::abs (note.pitchAt (beat)) <= 1.0))
            return true;
    return false;
}

// Grabs the note under the cursor, or places one if there is none. It leaves either grabbedNoteId
// or createdNoteId set, which holdA later uses to choose between moving and lengthening; if
// neither is set, holding A does nothing.
void pressA (const RollContext& context, GamepadControlState& s)
{
    s.holdFrames = 0;
    s.holdStepDepth = -1;
    const auto& cursor = context.state.overlays.gamepad.cursor;
    const auto g = context.surface.geometry();
    // Half a row is added to aim at the middle of the row, away from the border with its
    // neighbour.
    const int found = hits::noteIdAt (context, g.beatToX (cursor.snappedBeat), g.noteRowToY (cursor.row) + g.rowHeight() / 2.0f);
    if (found >= 0)
    {
        if (const auto* note = context.model.notes().findById (found))
        {
            selectOnly (context, found);
            s.grabbedNoteId = found;
            s.grabbedStart = note->startBeat;
            s.grabbedPitch = note->noteNumber;
            return;
        }
    }
    s.grabbedNoteId = -1;
    // The scale may carry the key to another row than the one just tested for a note, so
    // pitchTaken checks the snapped key.
    const int key = PitchGrid (context.state.grid, context.state.scale).snapToScale (cursor.row);
    if (pitchTaken (context, key, cursor.snappedBeat))
        return;
    const double length = std::max (context.registries.folderStates.get<NotesState>().lastNoteLength, 0.125);
    int id = -1;
    // The note, its expression and its design are applied within one asOneStep call, so they
    // belong to one edit.
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        id = sequence.createNote (key, cursor.snappedBeat, length);
        noteDesign::applyNewNoteExpression (context, id);
        noteDesign::applyCurrentDesign (context, sequence, id);
        return true;
    });
    if (id < 0)
        return;
    // Taking the depth left by the placement lets a lengthening in this hold join the same undo
    // step.
    if (const auto* sequence = keyedits::sequenceOf (context))
        s.holdStepDepth = sequence->undoDepth();
    selectOnly (context, id);
    s.createdNoteId = id;
    s.createdBeat = cursor.snappedBeat;
}

void holdA (const RollContext& context, GamepadControlState& s, const platform::GamepadState& pad,
            const platform::ButtonEdges& edges, double step)
{
    auto& view = context.state.overlays.gamepad;
    // Equality makes the mode change once, on the twelfth poll. Before that a d-pad press still
    // moves the cursor, so a short tap of A never edits the note further.
    if (++s.holdFrames == holdPollsToEdit)
    {
        if (s.grabbedNoteId >= 0)
            view.mode = moveMode;
        else if (s.createdNoteId >= 0)
            view.mode = lengthenMode;
    }
    if (view.mode == moveMode && anyDpadPressed (edges))
    {
        // If opposite directions are pressed in the same poll, left wins over right and down over
        // up.
        const double dx = edges.dpadLeftPressed ? -step : (edges.dpadRightPressed ? step : 0.0);
        const int dy = edges.dpadDownPressed ? -1 : (edges.dpadUpPressed ? 1 : 0);
        const auto note = context.model.notes().findById (s.grabbedNoteId);
        // The note may have gone during the hold, by an undo for instance; the hold then ends
        // instead of editing a missing id.
        if (note == nullptr)
            return forgetHeldNote (s, view);
        const double start = std::max (0.0, note->startBeat + dx);
        const int key = juce::jlimit (0, 127, note->noteNumber + dy);
        const int id = s.grabbedNoteId;
        editWithinHoldStep (context, s, [&] (model::NoteSequence& sequence) { sequence.moveNote (id, key, start); });
        auto& cursor = view.cursor;
        // moveCursor is not called in this mode, so the cursor is made to follow the note by hand,
        // using the limited start and key.
        cursor.beat = cursor.snappedBeat = start;
        cursor.pitch = key;
        cursor.row = key;
    }
    else if (view.mode == lengthenMode && (edges.dpadRightPressed || edges.dpadLeftPressed))
    {
        const auto note = context.model.notes().findById (s.createdNoteId);
        if (note == nullptr)
            return forgetHeldNote (s, view);
        // Shortening stops at one step: at step 0.25, a length of 0.4 becomes 0.25, not 0.15.
        const double length = edges.dpadLeftPressed ? std::max (note->lengthBeats - step, step) : note->lengthBeats + step;
        const int id = s.createdNoteId;
        editWithinHoldStep (context, s, [&] (model::NoteSequence& sequence) { sequence.setNoteLength (id, length); });
        // The next note placed takes this length, and so does the cursor's cell.
        context.registries.folderStates.get<NotesState>().lastNoteLength = length;
    }
    juce::ignoreUnused (pad);
}

// Rebuilds the selection from the box on each poll with the trigger down, so notes drop out again
// when the box shrinks. The anchor is fixed on the first such poll.
void boxSelect (const RollContext& context, const platform::GamepadState& pad)
{
    auto& view = context.state.overlays.gamepad;
    auto& selection = context.state.selection;
    if (pad.leftTrigger <= triggerDown)
    {
        // The box ends: what it caught is offered the quick actions.
        const bool ended = view.boxSelect;
        view.boxSelect = false;
        if (ended && ! selection.notes.empty())
            gamepadmenu::show (context);
        return;
    }
    if (! view.boxSelect)
    {
        view.boxSelect = true;
        view.anchorBeat = view.cursor.snappedBeat;
        view.anchorRow = view.cursor.row;
        selection.clear();
    }
    const double from = std::min (view.cursor.snappedBeat, view.anchorBeat);
    // The small excess lets a box of no width catch a note that starts on the cursor's beat: at
    // beat 2 the range ends at 2.001, so a start of 2.0 counts.
    const double to = std::max (view.cursor.snappedBeat, view.anchorBeat) + 0.001;
    const int low = std::min (view.cursor.row, view.anchorRow), high = std::max (view.cursor.row, view.anchorRow);
    selection.notes.clear();
    selection.primaryId = -1;
    for (const auto& note : context.model.notes())
    {
        if (note.ghosted || note.endBeat() <= from || note.startBeat >= to || note.noteNumber < low || note.noteNumber > high)
            continue;
        selection.notes.insert (note.id);
        // The first note caught, in list order, becomes the primary one.
        if (selection.primaryId < 0)
            selection.primaryId = note.id;
    }
}

// Steps through toolPencil to lastToolInCycle, wrapping at both ends. A tool outside that range
// enters the cycle at toolPoint going forward and at its last tool going back.
int steppedTool (int tool, bool forward) noexcept
{
    if (tool < toolPencil || tool > lastToolInCycle)
        return forward ? toolPoint : lastToolInCycle;
    if (forward)
        return tool == lastToolInCycle ? toolPencil : tool + 1;
    return tool == toolPencil ? lastToolInCycle : tool - 1;
}
} // namespace

// Zooming in gives finer steps: 120 pixels per beat gives 1/8 beat, or 15 pixels. Upper bounds
// belong to the coarser step, so exactly 100 gives 0.25.
double stepFor (double pixelsPerBeat) noexcept
{
    if (pixelsPerBeat > 200.0)
        return 1.0 / 16.0;
    if (pixelsPerBeat > 100.0)
        return 1.0 / 8.0;
    if (pixelsPerBeat > 40.0)
        return 0.25;
    return pixelsPerBeat >= 6.0 ? 1.0 : 4.0;
}

void handleFrame (const RollContext& context, const platform::GamepadState& pad, const platform::ButtonEdges& edges)
{
    auto& s = context.registries.folderStates.get<GamepadControlState>();
    auto& view = context.state.overlays.gamepad;
    view.drivesRoll = true;
    if (! pad.connected)
        return disconnected (context, s);

    const std::int64_t now = context.nowMs();
    const double step = stepFor (context.surface.geometry().pixelsPerBeat());
    auto& cursor = view.cursor;

    if (std::abs (pad.leftX) > stickMoved || std::abs (pad.leftY) > stickMoved || pad.a || pad.b || pad.leftTrigger > triggerDown
        || edges.xPressed || edges.yPressed || anyDpadPressed (edges) || edges.leftShoulderPressed || edges.rightShoulderPressed
        || edges.leftStickPressed || edges.rightStickPressed || edges.startPressed)
        s.used = true;

    if (view.mode == cursorMode)
        moveCursor (context, s, pad, edges, step, now);
    cursor.cellLength = std::max (context.registries.folderStates.get<NotesState>().lastNoteLength, 0.125);
    cursor.snappedBeat = snapTo (cursor.beat, step);
    autoScroll (context);
    zoom (context, pad);

    if (edges.aPressed && view.mode == cursorMode)
        pressA (context, s);
    // The poll of the press already counts as the first of the hold; the poll of the release does
    // not count.
    if (pad.a && ! edges.aReleased)
        holdA (context, s, pad, edges, step);
    if (edges.aReleased)
        forgetHeldNote (s, view);

    if (edges.bPressed && ! notekeys::deleteSelectedNotes (context))
    {
        // Nothing selected: B only lets go of the current note and the picked points.
        auto& selection = context.state.selection;
        selection.primaryId = -1;
        selection.clearPoints();
        selection.segments.clear();
    }
    boxSelect (context, pad);
    // X goes through the command dispatch as a space key press, so it does whatever the space bar
    // does there.
    if (edges.xPressed)
        context.registries.commands.dispatch (context, juce::KeyPress (juce::KeyPress::spaceKey));
    if (edges.yPressed && ! context.state.selection.notes.empty())
        gamepadmenu::show (context);
    if (edges.touchpadPressed)
    {
        platform::GamepadManager::instance().recentreSticks();
        context.showToast ("Sticks re-centred - keep them still for a moment", 1800);
    }
    // If both shoulders are pressed in one poll, the right one wins and the tool steps forward.
    if (edges.leftShoulderPressed || edges.rightShoulderPressed)
        context.state.tool.tool = steppedTool (context.state.tool.tool, edges.rightShoulderPressed);
    // The second argument selects redo, so the right stick click redoes and the left one undoes.
    if (edges.leftStickPressed || edges.rightStickPressed)
        notekeys::undo (context, edges.rightStickPressed);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::gamepadcontrol
