#include "pianoroll/notes/PencilPresses.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/EndGripGesture.h"
#include "pianoroll/notes/NewNoteGesture.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/notes/NoteResizeGesture.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/PointBoxGesture.h"
#include "pianoroll/notes/PointInsertClickGesture.h"
#include "pianoroll/notes/SelectionAudition.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/notes/SelectionStretchGesture.h"
#include "pianoroll/scan/ScanBrushTrace.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int boxSelectModifier = 0;
constexpr int pointInsertModifier = 1;
constexpr int bendRangeWithoutProcessor = 48;

bool isPlainLeftPress (const RollPress& press) noexcept
{
    const auto& m = press.mods;
    return m.isLeftButtonDown() && ! m.isPopupMenu() && ! m.isMiddleButtonDown() && std::isfinite (press.x)
           && std::isfinite (press.y);
}

/** The tools whose presses reach the note and empty-grid slots: the Pencil, and the Point tool
    when its own press found nothing. The other tools' presses are their own slots'. */
bool isNoteTool (const RollContext& context) noexcept
{
    const int tool = context.state.tool.tool;
    return tool == toolPencil || tool == toolPoint;
}

bool modifierHeld (const RollContext& context, int gesture, const juce::ModifierKeys& m)
{
    const auto* shortcuts = context.services.shortcuts;
    if (shortcuts != nullptr)
        return shortcuts->isModifierHeld (gesture, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    // Without the user's bindings the defaults hold: Ctrl box-selects, Alt adds pitch points.
    return gesture == boxSelectModifier ? (m.isCtrlDown() || m.isCommandDown()) : m.isAltDown();
}

void selectOnly (RollSelection& selection, int id)
{
    selection.notes.clear();
    selection.notes.insert (id);
    selection.primaryId = id;
    selection.wholeNoteSelection = false;
}

/** A resize of `id` takes the selection along when it holds two or more notes including `id`,
    else `id` alone (which then becomes the selection). The gesture reads the selection's own ids
    once, at the press: a copy of them was a node for each note of a whole selection. */
bool armResize (const RollContext& context, const RollPress& press, int id, bool fromStart)
{
    auto& selection = context.state.selection;
    selection.primaryId = id;
    if (! (selection.notes.size() >= 2 && selection.notes.contains (id)))
        selectOnly (selection, id);
    context.gestures.begin (context, std::make_unique<NoteResizeGesture> (context, id, fromStart, selection.notes.asSet(), press));
    context.host.repaintRoll();
    return true;
}

/** A plain press on a note with a pitch curve grabs the segment under it, with its two end points
    selected; held still long enough, the press takes the whole note instead. The first point of
    the segment. */
int holdSegmentUnder (const RollContext& context, const model::NoteData& note, double position, const RollPress& press)
{
    const auto& points = note.pitchPoints;
    const double u = juce::jlimit (0.0, 1.0, position);
    int first = 0;
    for (int k = 0; k + 1 < (int) points.size(); ++k)
        if (points[(size_t) k].time <= u && u <= points[(size_t) k + 1].time)
        {
            first = k;
            break;
        }
    auto& selection = context.state.selection;
    selection.segments.clear();
    selection.clearPoints();
    selection.points.insert (note.id, first);
    selection.points.insert (note.id, first + 1);
    context.state.curveEdit.noteHold = { true, true, note.id, context.nowMs(), press.x, press.y, first, first + 1 };
    return first;
}

int pressBendRange (const RollContext& context)
{
    const auto* processor = processor::transportFacet (context.services.processor);
    return processor != nullptr ? processor->pitchBendRange() : bendRangeWithoutProcessor;
}
} // namespace

bool pressSelectionBoxHandle (const RollContext& context, const RollPress& press)
{
    const auto& selection = context.state.selection;
    if (! isPlainLeftPress (press) || ! selection.wholeNoteSelection || context.state.tool.tool != toolPencil)
        return false;
    const int handle = selectionBoxes::selectionBoxHandleAt (context.surface.geometry(), context.model.notes(), selection,
                                                             press.x, press.y);
    if (handle < 0)
        return false;
    if (const auto& arm = context.registries.folderStates.get<NotesState>().armQuickDetune; arm && arm (context, handle))
        return true;
    context.gestures.begin (context, std::make_unique<SelectionStretchGesture> (context, handle, press));
    return true;
}

bool pressPointBoxHandle (const RollContext& context, const RollPress& press)
{
    const auto& state = context.state;
    if (! isPlainLeftPress (press) || ! isNoteTool (context) || context.model.model() == nullptr)
        return false;
    const auto g = context.surface.geometry();
    const int handle = selectionBoxes::pointSelectionBoxHandleAt (g, context.model.notes(), state.selection, state.tool.tool,
                                                                  selectionBoxes::pointBoxMargin (g, state.look.noteWidthFactor),
                                                                  press.x, press.y);
    if (handle < 0)
        return false;
    auto gesture = std::make_unique<PointBoxGesture> (context, handle, press);
    if (! gesture->hasPoints())
        return false;
    context.gestures.begin (context, std::move (gesture));
    return true;
}

bool pressPencilOnNote (const RollContext& context, const RollPress& press)
{
    if (! isPlainLeftPress (press) || ! isNoteTool (context))
        return false;
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    auto& selection = context.state.selection;
    const auto edges = noteEdges::pickEdges (context, press.x, press.y);
    const bool hasSelection = selection.primaryId >= 0 || ! selection.notes.empty();

    if (edges.startId >= 0 && (! hasSelection || selection.isSelected (edges.startId)))
        return armResize (context, press, edges.startId, true);
    // The grip after a selected bent note's end draws the next note out of it.
    if (hasSelection)
        if (const int grip = hits::noteEndGripAt (g, notes, selection, press.x, press.y); grip >= 0)
        {
            context.gestures.begin (context, std::make_unique<EndGripGesture> (context, grip, press));
            context.host.repaintRoll();
            return true;
        }
    if (edges.endId >= 0)
        return armResize (context, press, edges.endId, false);

    const int id = hits::noteIdAt (context, press.x, press.y);
    const auto* note = id >= 0 ? notes.findById (id) : nullptr;
    if (note == nullptr)
        return false;
    const auto& m = press.mods;
    const auto screen = hits::noteScreen (g, *note);
    const double position = screen.width > 0.0f ? (press.x - screen.x) / screen.width : 0.0;

    // The modifier that adds pitch points leaves the note where it is: the point goes in at the
    // release. With Shift the press also arms the duplicate move below, and a click still adds it.
    const bool addsPoint = modifierHeld (context, pointInsertModifier, m) && ! (m.isCtrlDown() || m.isCommandDown());
    if (addsPoint && ! m.isShiftDown())
    {
        if (press.clicks <= 1 && context.state.tool.expressionLaneInEdit == 0)
            context.gestures.begin (context, std::make_unique<PointInsertClickGesture> (context, id, press));
        context.host.repaintRoll();
        return true;
    }

    if (m.isShiftDown())
    {
        if (! selection.notes.contains (id))
        {
            if (selection.primaryId >= 0)
                selection.notes.insert (selection.primaryId);
            selection.notes.insert (id);
        }
        selection.primaryId = id;
        const auto pressed = *note;
        auto duplicate = std::make_unique<NoteMoveGesture> (context, id, press, true);
        if (addsPoint)
            duplicate->armPointInsert ({ id, press });
        context.gestures.begin (context, std::move (duplicate));
        if (selection.notes.size() < 2)
            noteAudition::start (context, pressed.noteNumber,
                                 pitchBendValueAt (pressed, juce::jlimit (0.0, 1.0, position), pressBendRange (context)));
        else
            selectionAudition::start (context, press.x);
        context.host.repaintRoll();
        return true;
    }

    if (selection.notes.contains (id))
        selection.primaryId = id;
    else
        selectOnly (selection, id);
    selection.clearPoints();
    selection.segments.clear();
    context.registries.folderStates.get<NotesState>().lastNoteLength = juce::jmax (shortestPressedLength, note->lengthBeats);

    if (! note->pitchPoints.empty())
    {
        double lastTime = 0.0;
        for (const auto& p : note->pitchPoints)
            lastTime = juce::jmax (lastTime, p.time);
        if (position > lastTime + 0.02 && lastTime < 0.95)
            return armResize (context, press, id, false);
    }
    else if (press.x >= screen.x + screen.width - noteEdges::zoneHalfWidth (screen.width))
    {
        return armResize (context, press, id, false);
    }

    // Copies of the note that the audition and the gesture read: the gesture may change the roll's copy.
    const auto pressed = *note;
    auto move = std::make_unique<NoteMoveGesture> (context, id, press, false);
    if (pressed.pitchPoints.size() >= 2 && selection.notes.size() < 2)
        move->grabSegment (holdSegmentUnder (context, pressed, position, press));
    // Alt (with Ctrl, or with the point modifier bound elsewhere) moves the note and, if the
    // press stays a click, still adds a pitch point.
    if (m.isAltDown() && press.clicks <= 1 && context.state.tool.expressionLaneInEdit == 0)
        move->armPointInsert ({ id, press });
    context.gestures.begin (context, std::move (move));
    if (selection.notes.size() < 2)
    {
        const double offset = noteAudition::linearCurveValueAt (pressed, position);
        noteAudition::startWithNoteExpression (context, pressed, pressed.noteNumber, noteAudition::bendFor (context, offset));
    }
    else
    {
        selectionAudition::start (context, press.x);
    }
    context.host.repaintRoll();
    return true;
}

bool pressPencilOnEmptyGrid (const RollContext& context, const RollPress& press)
{
    if (! isPlainLeftPress (press) || ! isNoteTool (context))
        return false;
    auto& state = context.state;
    auto& selection = state.selection;
    const auto& m = press.mods;

    // The Point tool makes no notes: its empty-grid press drags a pitch LFO's depth from its body,
    // or else selects pitch points with a band.
    if (state.tool.tool == toolPoint)
    {
        if (const auto band = hits::lfoBandAt (context.surface.geometry(), context.model.notes(), press.x, press.y); band.isValid())
        {
            if (const auto& grab = context.registries.folderStates.get<NotesState>().grabLfoBand)
                grab (context, band.noteId, band.index, press);
            return true;
        }
        context.gestures.begin (context, std::make_unique<BoxSelectGesture> (context, press, true));
        context.host.repaintRoll();
        return true;
    }

    if (modifierHeld (context, boxSelectModifier, m))
    {
        if (! m.isShiftDown())
        {
            selection.notes.clear();
            selection.wholeNoteSelection = false;
        }
        context.gestures.begin (context, std::make_unique<BoxSelectGesture> (context, press));
        context.host.repaintRoll();
        return true;
    }

    selection.primaryId = -1;
    selection.clearPoints();
    selection.segments.clear();

    // With TRACE on, the Pencil over the scan follows its ridges instead of drawing a note.
    if (scanTrace::wantsTrace (context, press))
    {
        context.gestures.begin (context, std::make_unique<ScanTraceGesture> (context, press));
        context.host.repaintRoll();
        return true;
    }

    const auto g = context.surface.geometry();
    if (! g.hasGrid())
        return true;
    const PitchGrid grid (state.grid, state.scale);
    const bool free = bypassesTimeSnap (m);
    const double pitch = grid.usesEdoGrid() ? grid.snapToDivision (g.yToNearestPitch (press.y))
                                            : (double) grid.snapToScale (g.yToNoteNumber (press.y));
    double beat = g.xToBeat (press.x);
    if (! free)
        beat = snapBeat (context, beat, false);
    beat = juce::jmax (0.0, beat);
    if (! std::isfinite (pitch) || ! std::isfinite (beat))
        return true;

    const auto& notes = context.model.notes();
    if (hits::hasNoteAtPitchAndBeat (notes, pitch, beat, grid.divisions()))
        return true;
    // A press inside a pitch LFO's band grabs the LFO's depth; a note is never made there.
    if (const auto band = hits::lfoBandAt (g, notes, press.x, press.y); band.isValid())
    {
        if (const auto& grab = context.registries.folderStates.get<NotesState>().grabLfoBand)
            grab (context, band.noteId, band.index, press);
        return true;
    }

    const double length = free ? shortestPressedLength
                               : juce::jmax (shortestPressedLength, context.registries.folderStates.get<NotesState>().lastNoteLength);
    selection.wholeNoteSelection = false;
    context.gestures.begin (context, std::make_unique<NewNoteGesture> (context, NewNoteGesture::Placement { pitch, beat, length }));
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
