#include "pianoroll/curves/CurvePresses.h"

#include "model/NoteSequence.h"
#include "pianoroll/camera/CameraHandles.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/CurvesState.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/curves/PointMenu.h"
#include "pianoroll/curves/PointPressSteps.h"
#include "pianoroll/curves/SegmentBendGesture.h"
#include "pianoroll/curves/SegmentPick.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/gestures/PressEdit.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "platform/Clock.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr std::uint32_t segmentDoubleClickMs = 400;
constexpr float segmentDoubleClickPx = 20.0f;
constexpr int addPitchPointsGesture = 1;

bool validPress (const RollPress& press) noexcept { return std::isfinite (press.x) && std::isfinite (press.y); }

bool addsPitchPoints (const RollContext& context, const juce::ModifierKeys& m)
{
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (addPitchPointsGesture, bypassesPitchSnap (m), m.isAltDown(), m.isShiftDown());
    return m.isAltDown();
}

void makePrimary (const RollContext& context, int noteId) { context.state.selection.primaryId = noteId; }

/** Arms the hold that toggles a point's handles between linked and independent. */
void armHandleHold (const RollContext& context, int noteId, int index, bool inHandle, const RollPress& press)
{
    auto& hold = context.state.gesture.hold;
    if (! press.mods.isLeftButtonDown() || press.mods.isAnyModifierKeyDown() || press.clicks != 1)
    {
        hold.cancel();
        return;
    }
    hold = { 1, noteId, index, inHandle, false, context.nowMs(), press.x, press.y };
    context.state.hover.pitchPoint = { noteId, index };
}

bool beginHandleDrag (const RollContext& context, const RollPress& press, int noteId, int index, bool inHandle,
                      bool breakPair, bool pull)
{
    makePrimary (context, noteId);
    context.gestures.begin (context, std::make_unique<HandleDragGesture> (context, HandleDragGesture::Press { noteId, index, inHandle, pull }, press));
    if (breakPair)
        if (auto* seq = context.model.model())
            seq->setPitchPointBroken (noteId, index, true);
    if (! pull)
        armHandleHold (context, noteId, index, inHandle, press);
    context.host.repaintRoll();
    return true;
}

/** Starts the drag of point `index` of `noteId`; `fixToCurve` gives an automatic end point the
    curve's value first. The gesture opens the press's transaction before any edit. */
bool beginPointDrag (const RollContext& context, const RollPress& press, int noteId, int index, bool fixToCurve,
                     bool selectedPointsDrag)
{
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size())
        return false;
    const auto copy = *note;
    PointDragGesture::Press pressed { noteId, index, copy.pitchPoints[(size_t) index].time,
                                      copy.pitchPoints[(size_t) index].pitch, selectedPointsDrag, false };
    context.gestures.begin (context, std::make_unique<PointDragGesture> (context, pressed, press));
    if (fixToCurve)
        pointPress::fixSelectedOriginPoints (context);
    if (fixToCurve && copy.pitchPoints[(size_t) index].original)
        if (auto* seq = context.model.model())
        {
            seq->setPitchPointValue (noteId, index, curveGeometry::shownValue (copy, index));
            context.model.syncNotes();
        }
    pointPress::auditionPoint (context, copy, curveGeometry::shownValue (copy, index));
    context.state.gesture.hold.cancel();
    context.host.repaintRoll();
    return true;
}

bool startSegmentBend (const RollContext& context, const RollPress& press, hits::NotePart segment)
{
    auto& selection = context.state.selection;
    if (! press.mods.isShiftDown())
    {
        selection.clearPoints();
        selection.segments.clear();
    }
    selection.segments.insert (segment.noteId, segment.index);
    selection.points.insert (segment.noteId, segment.index);
    selection.points.insert (segment.noteId, segment.index + 1);
    makePrimary (context, segment.noteId);
    // The flat curve this press just gave the note: a click on it still adds a point.
    if (segment.noteId == pressEdit::provisionalNote (context) && segment.index == 0)
        context.gestures.begin (context, std::make_unique<SegmentBendGesture> (context, segment.noteId, segment.index, press));
    else
        context.gestures.begin (context, std::make_unique<SegmentBendGesture> (context, segment.noteId, segment.index));
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

/** A second press on a segment within 400 ms and 20 px of the first; a third is a first again. */
bool isSegmentDoublePress (const RollContext& context, const RollPress& press)
{
    auto& state = context.registries.folderStates.get<CurvesState>();
    const auto now = context.nowMs();
    const bool doublePress = state.lastSegmentPressValid
                             && platform::Clock::elapsedMs (state.lastSegmentPressMs, now) < segmentDoubleClickMs
                             && std::hypot (press.x - state.lastSegmentX, press.y - state.lastSegmentY) < segmentDoubleClickPx;
    state.lastSegmentPressMs = now;
    state.lastSegmentX = press.x;
    state.lastSegmentY = press.y;
    state.lastSegmentPressValid = ! doublePress;
    return doublePress;
}

/** Alt on a point pulls fresh handles out of it; Alt on a segment bends it. */
bool pressAlt (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isAltDown() || context.state.tool.expressionLaneInEdit != 0)
        return false;
    auto& selection = context.state.selection;
    const auto point = curveGeometry::pointAt (context, press.x, press.y);
    if (point.isValid())
    {
        selection.clearPoints();
        selection.segments.clear();
        selection.points.insert (point.noteId, point.index);
        return beginHandleDrag (context, press, point.noteId, point.index, false, false, true);
    }
    const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
    if (segment.isValid())
        return startSegmentBend (context, press, segment);
    return false;
}

/** The Pencil on a segment: a selected one drags the selected points; another is selected with
    its two end points and the press goes on to the note. */
bool pressPencilSegment (const RollContext& context, const RollPress& press)
{
    if (context.state.tool.tool != toolPencil || press.mods.isAltDown() || context.state.tool.expressionLaneInEdit != 0
        || ! press.mods.isLeftButtonDown())
        return false;
    const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
    if (! segment.isValid() || curveGeometry::pointAt (context, press.x, press.y).isValid())
        return false;
    auto& selection = context.state.selection;
    if (selection.isSegmentSelected (segment.noteId, segment.index) && ! press.mods.isShiftDown())
    {
        makePrimary (context, segment.noteId);
        return beginPointDrag (context, press, segment.noteId, segment.index, true, true);
    }
    auto& state = context.registries.folderStates.get<CurvesState>();
    state.pendingSegmentNote = segment.noteId;
    state.pendingSegmentIndex = segment.index;
    if (! press.mods.isShiftDown())
    {
        makePrimary (context, segment.noteId);
        selection.segments.clear();
        selection.clearPoints();
        selection.segments.insert (segment.noteId, segment.index);
        selection.points.insert (segment.noteId, segment.index);
        selection.points.insert (segment.noteId, segment.index + 1);
    }
    return false;
}

/** A right press on a pitch point: an unselected point becomes the only selected one, then its
    menu opens. */
bool pressPointMenu (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isPopupMenu())
        return false;
    const auto point = curveGeometry::pointAt (context, press.x, press.y);
    if (! point.isValid())
        return false;
    auto& selection = context.state.selection;
    if (! selection.points.contains (point.noteId, point.index))
    {
        selection.clearPoints();
        selection.segments.clear();
        selection.points.insert (point.noteId, point.index);
    }
    makePrimary (context, point.noteId);
    context.host.repaintRoll();
    pointMenu::show (context, point.noteId, point.index, press.x, press.y);
    return true;
}

bool pressPoint (const RollContext& context, const RollPress& press)
{
    auto& selection = context.state.selection;
    // While the Pencil shows the selection as a box of whole notes, a press on a point grabs the note.
    if (press.mods.isShiftDown() || selection.notes.size() >= 2 || context.state.tool.expressionLaneInEdit != 0
        || selection.wholeNoteSelection)
        return false;
    const auto point = curveGeometry::pointAt (context, press.x, press.y);
    if (! point.isValid())
        return false;
    makePrimary (context, point.noteId);
    if (context.state.tool.tool != toolPoint && ! selection.points.contains (point.noteId, point.index))
    {
        selection.clearPoints();
        selection.segments.clear();
    }
    selection.points.insert (point.noteId, point.index);
    selection.groupPointSelection = false;
    return beginPointDrag (context, press, point.noteId, point.index, true, false);
}
} // namespace

bool flattenSegment (const RollContext& context, hits::NotePart segment)
{
    auto* seq = context.model.model();
    model::EditTransaction flatten (*seq);
    seq->setPitchPointHandle (segment.noteId, segment.index, false, 0.0, 0.0);
    seq->setPitchPointHandle (segment.noteId, segment.index + 1, true, 0.0, 0.0);
    context.hooks.reanchorNoteLfos (segment.noteId);
    flatten.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

bool pressPitchCurve (const RollContext& context, const RollPress& press)
{
    if (! validPress (press) || context.model.model() == nullptr)
        return false;
    if (pressPointMenu (context, press))
        return true;
    // A handle, unless a point lies under the press too (the point wins without Alt). Alt or the
    // Add Pitch Points modifier (rebindable) breaks the pair.
    const auto handle = curveGeometry::handleAt (context, press.x, press.y);
    const bool breaks = (press.mods.isAltDown() || addsPitchPoints (context, press.mods)) && ! press.mods.isMiddleButtonDown();
    if (handle.found() && (breaks || ! curveGeometry::pointAt (context, press.x, press.y).isValid()))
        return beginHandleDrag (context, press, handle.noteId, handle.hit.index, handle.hit.inHandle, breaks, false);
    if (pressAlt (context, press) || pressPencilSegment (context, press) || pressPoint (context, press))
        return true;

    // The Point tool on a note with selected points drags its lowest selected point.
    auto& selection = context.state.selection;
    if (context.state.tool.tool == toolPoint && ! selection.points.empty() && context.state.tool.expressionLaneInEdit == 0)
    {
        const int id = hits::noteIdAt (context, press.x, press.y);
        const auto [first, last] = selection.points.ofNote (id);
        if (id >= 0 && first != last)
        {
            makePrimary (context, id);
            return beginPointDrag (context, press, id, first->second, false, false);
        }
    }
    return false;
}

bool pressPointTool (const RollContext& context, const RollPress& press)
{
    if (context.state.tool.tool != toolPoint || ! validPress (press) || context.model.model() == nullptr)
        return false;
    auto& selection = context.state.selection;
    const auto& m = press.mods;
    const bool expressionEdit = context.state.tool.expressionLaneInEdit != 0;
    if (! expressionEdit && pressPointMenu (context, press))
        return true;

    // A handle wins over everything, clear of a point or when the pair is being broken; over a
    // point the camera path is asked first. A plain drag of a linked pair moves both handles, as
    // with the Pencil; Alt or the Add Pitch Points modifier (rebindable) lets the pair go, with
    // either tool (a plain grab used to break it, so a drag meant to reshape a smooth point left a
    // kink and the other handle where it was).
    const auto handle = curveGeometry::handleAt (context, press.x, press.y);
    const bool breaks = (m.isAltDown() || addsPitchPoints (context, m)) && ! m.isMiddleButtonDown();
    const bool handleOverPoint = handle.found() && curveGeometry::pointAt (context, press.x, press.y).isValid();
    if (handle.found() && (! handleOverPoint || breaks))
        return beginHandleDrag (context, press, handle.noteId, handle.hit.index, handle.hit.inHandle, breaks, false);
    if (camerahandles::pressWithPointTool (context, press))
        return true;
    if (handle.found())
        return beginHandleDrag (context, press, handle.noteId, handle.hit.index, handle.hit.inHandle, false, false);

    if (! expressionEdit)
    {
        const auto point = curveGeometry::pointAt (context, press.x, press.y);
        const bool shiftOk = ! m.isShiftDown() || (selection.points.size() >= 2 && point.isValid()
                                                    && selection.points.contains (point.noteId, point.index));
        if (point.isValid() && shiftOk)
        {
            makePrimary (context, point.noteId);
            if (m.isAltDown() || m.isMiddleButtonDown())
            {
                if (! m.isShiftDown())
                {
                    selection.clearPoints();
                    selection.segments.clear();
                }
                selection.points.insert (point.noteId, point.index);
                selection.groupPointSelection = false;
                return beginHandleDrag (context, press, point.noteId, point.index, false, false, true);
            }
            if (! m.isShiftDown() && ! selection.points.contains (point.noteId, point.index))
            {
                selection.clearPoints();
                selection.segments.clear();
            }
            selection.points.insert (point.noteId, point.index);
            return beginPointDrag (context, press, point.noteId, point.index, true, false);
        }

        if (m.isAltDown() || ! m.isShiftDown())
        {
            const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
            if (segment.isValid())
            {
                if (isSegmentDoublePress (context, press))
                    return flattenSegment (context, segment);
                if (m.isAltDown())
                    return startSegmentBend (context, press, segment);
                // A click selects the segment, a drag bends it: the release or the drag decides.
                context.gestures.begin (context, std::make_unique<SegmentPickGesture> (segment, press));
                context.host.repaintRoll();
                return true;
            }
        }

        // The Add Pitch Points modifier adds a point to a selected note under the press.
        if (addsPitchPoints (context, m))
        {
            const int id = hits::noteIdAt (context, press.x, press.y);
            const auto* note = id >= 0 ? context.model.notes().findById (id) : nullptr;
            if (note != nullptr && selection.isSelected (id))
            {
                const auto g = context.surface.geometry();
                const double t = curvePoints::timeUnderPointer (context, *note, press.x, ! m.isShiftDown());
                double offset = g.pixelsToSemitonesAt (note->effectivePitch(), press.y - hits::noteScreen (g, *note).centre);
                const auto& grid = context.state.grid;
                const PitchGrid pitchGrid (grid, context.state.scale);
                if (! bypassesPitchSnap (m) && grid.pitchSnap)
                    offset = pitchGrid.snapDelta (note->effectivePitch(), offset);
                if (! bypassesPitchSnap (m))
                    offset = curvePoints::offsetOnScale (context, *note, offset);
                curvePoints::insertPitchPointAt (context, id, t, offset);
                return true;
            }
        }
    }

    // A note under the press becomes the primary; the later presses decide what happens to it.
    const int id = hits::noteIdAt (context, press.x, press.y);
    if (id >= 0 && ! m.isShiftDown())
        makePrimary (context, id);
    return false;
}

bool pressMiddleButton (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isMiddleButtonDown() || ! validPress (press) || context.model.model() == nullptr
        || ! context.surface.geometry().noteGridArea().contains (press.point()))
        return false;
    auto& selection = context.state.selection;
    // A point of a selected note: handles pulled out of it (a click without a drag removes them).
    if (const auto point = curveGeometry::pointAt (context, press.x, press.y); point.isValid() && selection.isSelected (point.noteId))
    {
        makePrimary (context, point.noteId);
        selection.clearPoints();
        selection.segments.clear();
        selection.points.insert (point.noteId, point.index);
        HandleDragGesture::Press pull { point.noteId, point.index, false, true, true };
        context.gestures.begin (context, std::make_unique<HandleDragGesture> (context, pull, press));
        context.host.repaintRoll();
        return true;
    }
    const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
    if (! segment.isValid() || ! selection.isSelected (segment.noteId))
        return false; // anywhere else the middle button moves or zooms the view (the next candidate)
    if (isSegmentDoublePress (context, press))
        return flattenSegment (context, segment);
    return startSegmentBend (context, press, segment);
}
} // namespace glimmerkey::pianoroll
