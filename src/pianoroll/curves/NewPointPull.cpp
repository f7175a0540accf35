/*
 * Adds a pitch point where the Pencil presses empty grid, and lets a following drag shape it.
 * pressAddPointOnEmptyGrid checks tool, modifiers and position, then makes a NewPointPullGesture
 * whose transaction carries the edits: a point on the primary note, or a new short note when there
 * is none. pointAdded tells the gesture what was edited before it begins. A gesture that holds a
 * point index waits for 8 px of travel, then passes its open transaction to a HandleDragGesture,
 * so point and handles share one undo step.
 */
#include "pianoroll/curves/NewPointPull.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/gestures/RollGestureSlot.h"
#include "pianoroll/press/RollPress.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float pullStartPx = 8.0f;
constexpr double pointNoteBeats = 1.0 / 32.0;
constexpr int highlightSelectModifier = 0, addPointsModifier = 1;

bool gestureModifierHeld (const RollContext& context, int gesture, const juce::ModifierKeys& m)
{
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (gesture, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    // Without a shortcut registry, highlight select falls back to Ctrl or Command and the other
    // gesture to Alt.
    return gesture == highlightSelectModifier ? (m.isCtrlDown() || m.isCommandDown()) : m.isAltDown();
}

/** No note, pitch point, curve or LFO-span segment and no Bezier handle under the press - nor a
    pitch LFO's band or controls (its label, whose Alt drag frees the cycles, and its tabs). */
bool nothingOfANoteAt (const RollContext& context, float x, float y)
{
    if (hits::noteIdAt (context, x, y) >= 0 || curveGeometry::pointAt (context, x, y).isValid()
        || curveGeometry::segmentAt (context, x, y).isValid() || curveGeometry::handleAt (context, x, y).found()
        || hits::lfoBandAt (context.surface.geometry(), context.model.notes(), x, y).isValid())
        return false;
    // Targets are matched by id prefix and grown by 4 px on each side, so a press just beside an
    // LFO's tab still counts as the LFO's.
    for (const auto& t : context.surface.layout().targets)
        if (juce::String (t.id).startsWith ("lfo") && t.bounds.expanded (4.0f).contains (x, y))
            return false;
    return true;
}

// Gives -1 for a note without points. The test best < 0 admits the first point, since distance
// starts at 0 and nothing could be below it. On a tie the lower index stays: with points at 0 and
// 0.5, t = 0.25 gives index 0.
int nearestPointIndex (const model::NoteData& note, double t)
{
    int best = -1;
    double distance = 0.0;
    for (int k = 0; k < (int) note.pitchPoints.size(); ++k)
        if (const double d = std::abs (note.pitchPoints[(size_t) k].time - t); best < 0 || d < distance)
        {
            best = k;
            distance = d;
        }
    return best;
}
} // namespace

NewPointPullGesture::NewPointPullGesture (const RollContext& context, const RollPress& press)
    : EditingGesture (context), pressedAt (press.point())
{
}

void NewPointPullGesture::pointAdded (const RollContext& context, int note, int point)
{
    noteId = note;
    index = point;
    context.state.selection.primaryId = note;
    publishNow (context);
}

bool NewPointPullGesture::step (const RollContext& context, const RollPress& press)
{
    // An index of -1 keeps the gesture idle. Travel is the straight distance from the press: 6 px
    // across and 5 down is about 7.8 and still waits, 6 and 6 is about 8.5 and starts the pull.
    if (index < 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y)
        || press.point().getDistanceFrom (pressedAt) < pullStartPx)
        return false;
    const HandleDragGesture::Press pull { noteId, index, false, true, false };
    // A local copy, so that nothing after handOver reads this gesture's members.
    const int note = noteId;
    index = -1;
    context.gestures.handOver (context, std::make_unique<HandleDragGesture> (context, pull, pressedAt, takeTransaction()));
    context.state.curveEdit.dragEditedIds = { note };
    // This event is the pull's first step.
    context.gestures.drag (context, press);
    return false;
}

bool pressAddPointOnEmptyGrid (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const auto& m = press.mods;
    if (state.tool.tool != toolPencil || state.tool.expressionLaneInEdit != 0 || m.isRightButtonDown() || m.isPopupMenu()
        || ! std::isfinite (press.x) || ! std::isfinite (press.y) || context.model.model() == nullptr)
        return false;
    if (! gestureModifierHeld (context, addPointsModifier, m) || gestureModifierHeld (context, highlightSelectModifier, m))
        return false;
    const auto g = context.surface.geometry();
    if (! g.noteGridArea().contains (press.point()) || ! nothingOfANoteAt (context, press.x, press.y))
        return false;
    double beat = juce::jmax (0.0, (double) g.xToBeat (press.x));
    if (! m.isShiftDown())
        beat = juce::jmax (0.0, snapBeat (context, beat, false));
    if (! std::isfinite (beat))
        return false;

    // Made before the edits because they need its transaction open; the early returns below drop
    // it before it has begun.
    auto gesture = std::make_unique<NewPointPullGesture> (context, press);
    auto* edits = gesture->edits();
    if (edits == nullptr)
        return false;
    auto& selection = state.selection;
    const PitchGrid grid (state.grid, state.scale);
    int id = selection.primaryId;
    const auto primary = id >= 0 ? edits->findNote (id) : std::nullopt;
    int index = -1;
    if (! primary)
    {
        // No note to add to: a note just long enough to carry the point.
        const double pitch = grid.usesEdoGrid() ? grid.snapToDivision (g.yToNearestPitch (press.y))
                                                : (double) grid.snapToScale (g.yToNoteNumber (press.y));
        if (! std::isfinite (pitch))
            return false;
        // The nearest key takes the note, and on an EDO grid the rest becomes micro pitch: 60.6
        // gives key 61 and -0.4. The limit to 127 can leave more than half a semitone: 127.6 gives
        // key 127 and 0.6.
        const int key = juce::jlimit (0, 127, (int) std::lround (pitch));
        id = edits->createNote (key, beat, pointNoteBeats);
        if (id < 0)
            return false;
        if (grid.usesEdoGrid())
            edits->setMicroPitch (id, pitch - key);
        noteDesign::applyNewNoteExpression (context, id);
        noteDesign::applyCurrentDesign (context, id);
        noteDesign::applyRowColour (context, id, key);
        edits->insertPitchPoint (id, 0.0, 0.0);
        tuningactions::tuneSnapNotes (context, *edits, { id });
    }
    else
    {
        // The offset is measured from the middle of the note's row, hence the half row added to
        // pitchToY: with that at 200 and rows of 20 px, a press at y = 210 is 0 px off.
        const double base = primary->effectivePitch();
        double offset = g.pixelsToSemitonesAt (base, press.y - (g.pitchToY (base) + g.rowHeight() * 0.5f));
        if (! bypassesPitchSnap (m) && state.grid.pitchSnap)
            offset = grid.snapDelta (base, offset);
        if (! bypassesPitchSnap (m))
            offset = curvePoints::offsetOnScale (context, *primary, offset);
        if (! std::isfinite (offset))
            return false;
        // A press after the note's end draws the note out to it.
        if (beat > primary->startBeat + primary->lengthBeats)
            edits->setNoteLength (id, beat - primary->startBeat);
        // Read again because the length may just have changed and t is a fraction of the present
        // one. A note at beat 4 of length 2, pressed at beat 8, grows to length 4 and t is 1. A
        // press before the note's start is held at t = 0.
        const auto grown = edits->findNote (id);
        const double t = juce::jlimit (0.0, 1.0, (beat - grown->startBeat) / juce::jmax (1e-9, grown->lengthBeats));
        curvePoints::addPitchPoint (*edits, id, t, offset);
        context.hooks.reanchorNoteLfos (id);
        tuningactions::tuneSnapPointAtTime (context, *edits, id, t);
        // Looked up by time in the note as it stands after the point was added and tuned, since an
        // insertion shifts the indexes of later points.
        index = nearestPointIndex (*edits->findNote (id), t);
        selection.clearPoints();
        selection.segments.clear();
        if (index >= 0)
            selection.points.insert (id, index);
    }
    gesture->pointAdded (context, id, index);
    context.gestures.begin (context, std::move (gesture));
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
