#include "pianoroll/curves/PencilPreChecks.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/AddedPointGesture.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/gestures/PressEdit.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/notes/SelectionAudition.h"
#include "pianoroll/notes/SelectionMoveGesture.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int highlightSelectModifier = 0;
constexpr int addPitchPointsModifier = 1;

bool modifierOf (const RollContext& context, int gesture, const juce::ModifierKeys& m)
{
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (gesture, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    return gesture == highlightSelectModifier ? (m.isCtrlDown() || m.isCommandDown()) : m.isAltDown();
}

/** A pitch LFO's peak, which drags its depth, lies this near the press. */
constexpr float lfoPeakReachPx = 8.0f;

/** A control laid out on a note (an LFO's tab or speed handle), an LFO's band or the depth peak of
    an LFO of a selected note lies under the press: those presses are the LFO's. */
bool onAnLfo (const RollContext& context, const RollPress& press)
{
    for (const auto& target : context.surface.layout().targets)
        if (target.noteId >= 0 && target.bounds.contains (press.x, press.y))
            return true;
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    if (hits::lfoBandAt (g, notes, press.x, press.y).isValid())
        return true;
    for (const auto& note : notes)
        if (! note.pitchLfos.empty() && context.state.selection.isSelected (note.id))
            for (int k = 0; k < (int) note.pitchLfos.size(); ++k)
                if (const auto peak = hits::lfoPeakPoint (g, note, k);
                    peak.exists && std::hypot (press.x - peak.x, press.y - peak.y) <= lfoPeakReachPx)
                    return true;
    return false;
}

/** Nothing of a curve lies under the press: no note, point, segment (of a curve or an LFO's range),
    handle or LFO control. */
bool nothingOfACurveUnder (const RollContext& context, const RollPress& press)
{
    return hits::noteIdAt (context, press.x, press.y) < 0 && ! curveGeometry::pointAt (context, press.x, press.y).isValid()
           && ! curveGeometry::segmentAt (context, press.x, press.y).isValid()
           && ! curveGeometry::handleAt (context, press.x, press.y).found() && ! onAnLfo (context, press);
}
/** The end edges and grips of selected notes, and the tail of the pressed bent note past its
    curve's last point, keep the Pencil's own note presses (resizes and the end grip) in a group
    selection. */
bool onASelectedNotesEdge (const RollContext& context, const RollPress& press, int pressedId)
{
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    const auto& selection = context.state.selection;
    if (hits::noteEndGripAt (g, notes, selection, press.x, press.y) >= 0)
        return true;
    for (const auto& note : notes)
    {
        if (! selection.isSelected (note.id))
            continue;
        const auto screen = hits::noteScreen (g, note);
        if (note.pitchPoints.empty())
        {
            const float end = screen.x + screen.width;
            if (std::abs (press.x - end) <= noteEdges::zoneHalfWidth (screen.width) && press.y >= screen.top
                && press.y <= screen.top + screen.row)
                return true;
            continue;
        }
        // A bent note's tail is a press on that note right of its curve's last point: the Pencil's
        // own note press resizes it there. Measured on any other note, the rule would turn every
        // press right of an early-ending curve into a move of one note.
        if (note.id != pressedId)
            continue;
        double latest = 0.0;
        for (const auto& p : note.pitchPoints)
            latest = juce::jmax (latest, p.time);
        const double u = screen.width > 0.0f ? (press.x - screen.x) / screen.width : 0.0;
        if (u > latest + 0.02 && latest < 0.95)
            return true;
    }
    return false;
}

/** A press on a note of a group selection moves the whole selection as a block. */
bool pressGroupMove (const RollContext& context, const RollPress& press)
{
    auto& selection = context.state.selection;
    const int id = hits::noteIdAt (context, press.x, press.y);
    if (id < 0 || ! selection.isSelected (id))
    {
        selection.groupSelection = false;
        return false;
    }
    if (onASelectedNotesEdge (context, press, id))
        return false;
    const auto* note = context.model.notes().findById (id);
    if (note == nullptr)
        return false;
    const auto pressed = *note;
    context.gestures.begin (context, std::make_unique<SelectionMoveGesture> (context, press, press.mods.isShiftDown()));
    selectionAudition::start (context, press.x);
    selection.primaryId = id;
    if (selection.notes.size() < 2)
    {
        const auto screen = hits::noteScreen (context.surface.geometry(), pressed);
        const double u = screen.width > 0.0f ? juce::jlimit (0.0, 1.0, (double) (press.x - screen.x) / screen.width) : 0.0;
        const auto* processor = processor::transportFacet (context.services.processor);
        noteAudition::start (context, pressed.noteNumber, pitchBendValueAt (pressed, u, processor != nullptr ? processor->pitchBendRange() : 48));
    }
    context.host.repaintRoll();
    return true;
}

/** Alt (or the Add Pitch Points modifier) on a note without a curve gives it a flat one first, so the
    curve presses after this can bend its segment or put a point on it. The flat curve is part of
    the press's one undo step, and is taken back when nothing uses it. */
void flattenPressedNote (const RollContext& context, const RollPress& press)
{
    const auto id = hits::noteIdAt (context, press.x, press.y);
    // The model's note, not the roll's copy: the copy may not show the latest edit yet.
    const auto note = id >= 0 ? context.model.model()->findNote (id) : std::nullopt;
    if (! note || note->ghosted || note->pitchPoints.size() >= 2)
        return;
    const double offset = note->pitchPoints.empty() ? 0.0 : note->pitchPoints.front().pitch;
    model::PitchPoint start, end;
    start.pitch = end.pitch = offset;
    end.time = 1.0;
    pressEdit::setProvisionalCurve (context, id, { start, end });
}
} // namespace

bool pressPencilPreChecks (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    const auto& state = context.state;
    if (! std::isfinite (press.x) || ! std::isfinite (press.y) || context.model.model() == nullptr
        || state.tool.expressionLaneInEdit != 0 || ! m.isLeftButtonDown() || m.isPopupMenu())
        return false;
    const bool pencil = state.tool.tool == toolPencil;

    if (pencil && ! m.isMiddleButtonDown() && state.selection.groupSelection && pressGroupMove (context, press))
        return true;

    const bool addPointsHeld = modifierOf (context, addPitchPointsModifier, m);
    if ((m.isAltDown() || addPointsHeld) && (pencil || state.tool.tool == toolPoint))
        flattenPressedNote (context, press);

    if (! pencil || m.isMiddleButtonDown())
        return false;

    if (addPointsHeld && ! modifierOf (context, highlightSelectModifier, m)
        && nothingOfACurveUnder (context, press))
    {
        context.gestures.begin (context, std::make_unique<AddedPointGesture> (context, press));
        context.host.repaintRoll();
        return true;
    }
    return false;
}
} // namespace glimmerkey::pianoroll
