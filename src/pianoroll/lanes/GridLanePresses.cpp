/*
 * Handles presses in the grid while a pan, pressure or slide lane is edited there. A left press
 * first looks for a curve point, then a note, then a note's band; what it finds on a note that is
 * not primary only makes that note primary, and a drag or a new point needs the primary note. A
 * right press starts an erasing gesture. Both gestures change the sequence held by their
 * EditingGesture base and refit the lane's LFOs after the curve has changed.
 */
#include "pianoroll/lanes/GridLanePresses.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/notes/AuditionExpression.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/core/RollPress.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The note joins the selection without clearing it, so notes already selected stay selected.
void makePrimary (const RollContext& context, int noteId)
{
    auto& selection = context.state.selection;
    selection.primaryId = noteId;
    selection.notes.insert (noteId);
    context.host.repaintRoll();
}

/** The note sounds on the preview channel from its centre pitch, with its expression at the point. */
void auditionLanePoint (const RollContext& context, const model::NoteData& note, double time)
{
    auto* processor = processor::midiFacet (context.services.processor);
    if (processor == nullptr)
        return;
    auto& audition = context.state.audition;
    constexpr int channel = noteAudition::channel;
    // The earlier key is released before its number is overwritten; afterwards nothing would know
    // which note-off to send.
    if (audition.dragAuditionPitch >= 0)
        processor->postEditorMidi (juce::MidiMessage::noteOff (channel, audition.dragAuditionPitch, (juce::uint8) 0));
    // The clamped key is the one stored, so the later note-off matches the note-on.
    const int key = juce::jlimit (0, 127, note.noteNumber);
    audition.dragAuditionPitch = key;
    // 8192 is the centre of the 14-bit pitch wheel. The wheel and the expression go out before the
    // note-on, so the note starts with both in place.
    processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, 8192));
    auditionexpression::sendNoteAt (context, note.id, time);
    processor->postEditorMidi (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 80));
}

/** The note of a plain press: Slide counts the pitch curve only where it passes the pointer, not
    the straight lines between its points. */
int noteUnderPress (const RollContext& context, int kind, const RollPress& press)
{
    return hits::noteIdAt (context, press.x, press.y, kind == 1);
}

int noteWhoseBandHolds (const RollContext& context, const RollPress& press)
{
    const auto geometry = context.surface.geometry();
    // Bands of neighbouring notes can overlap; the first note in list order gets the press.
    for (const auto& note : context.model.notes())
        if (gridlanes::band (geometry, note).contains (press.point()))
            return note.id;
    return -1;
}

/** Adds a point under the press to the primary note's curve and drags it. */
void addPointAndDrag (const RollContext& context, const model::NoteData& note, int kind, const RollPress& press)
{
    const auto geometry = context.surface.geometry();
    const float left = geometry.beatToX (note.startBeat);
    const float width = geometry.pixelsPerBeat() * (float) note.lengthBeats;
    double t = width > 0.0f ? juce::jlimit (0.0, 1.0, (double) ((press.x - left) / width)) : 0.0;
    // Snapping works on beats of the roll, so the fraction becomes a beat and is turned back
    // afterwards. In a two-beat note at beat 4, t 0.3 is beat 4.6; if that snaps to 4.5, t becomes
    // 0.25. The clamp keeps the point in the note when the snapped beat falls outside it, and Alt
    // skips the snapping.
    if (! press.mods.isAltDown() && note.lengthBeats > 0.0)
        t = juce::jlimit (0.0, 1.0, (snapBeat (context, note.startBeat + t * note.lengthBeats, false) - note.startBeat) / note.lengthBeats);
    const double v = gridlanes::valueFromDrag (geometry, note, press.y);

    // The index of -1 means no point yet: step refuses it, so the drag changes nothing until
    // setPointIndex is called.
    auto gesture = std::make_unique<GridLanePointDragGesture> (context, note.id, kind, -1);
    if (auto* seq = gesture->editedSequence())
    {
        // This is a copy of the curve; the sequence changes only when setPoints writes the whole
        // list back.
        auto points = note.expressionCurve (kind);
        points.push_back ({ t, v });
        // The new point was pushed last, so the stable sort puts it after older points at exactly
        // the same time.
        std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        lanecurves::setPoints (*seq, note.id, kind, points);
        // The drag takes the point it added: the first one at that time once the curve is sorted.
        for (int i = 0; i < (int) points.size(); ++i)
            if (std::abs (points[(size_t) i].time - t) < 0.002)
            {
                gesture->setPointIndex (i);
                break;
            }
        // LFO anchors are point indexes: those at or past the new point move up with their points.
        for (int i = 0; i < (int) points.size(); ++i)
            if (points[(size_t) i].time == t && points[(size_t) i].value == v)
            {
                seq->shiftExpressionLfoAnchors (note.id, kind, i);
                break;
            }
        gesture->showAddedPoint (context);
    }
    // Ownership moves to the gesture slot here, so the point and its index have to be set up
    // before. Without a sequence the gesture still begins, but its steps do nothing.
    context.gestures.begin (context, std::move (gesture));
}
} // namespace

// False comes back only when no lane is edited in the grid; every other path claims the press,
// even one that merely shows a warning.
bool pressGridLanes (const RollContext& context, const RollPress& press)
{
    const int kind = gridlanes::curveKindOfLane (context.state.tool.expressionLaneInEdit);
    if (kind < 0)
        return false;
    auto& selection = context.state.selection;
    // Points are tested before notes, because a band rises over the rows above its note and its
    // points can lie on top of other notes.
    const auto hit = gridlanes::pointAt (context, kind, press.x, press.y);
    if (hit.noteId >= 0)
    {
        if (hit.noteId != selection.primaryId)
        {
            // A first press picks the note; the next press on the point drags it.
            makePrimary (context, hit.noteId);
            return true;
        }
        context.gestures.begin (context, std::make_unique<GridLanePointDragGesture> (context, hit.noteId, kind, hit.index));
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
        if (const auto* note = context.model.notes().findById (hit.noteId))
        {
            const auto& points = note->expressionCurve (kind);
            // The note is looked up afresh, so the index is checked against its curve again; one
            // past the end auditions the note's start.
            auditionLanePoint (context, *note, hit.index < (int) points.size() ? points[(size_t) hit.index].time : 0.0);
        }
        context.host.repaintRoll();
        return true;
    }

    int noteId = noteUnderPress (context, kind, press);
    // A plain press on a note picks it, even if it is already primary. Shift lets the press go on,
    // so a point can be added where the primary note itself lies under the pointer.
    if (noteId >= 0 && ! press.mods.isShiftDown())
    {
        makePrimary (context, noteId);
        return true;
    }
    // Bands count only when no note is under the press, so a note drawn inside another's band can
    // still be picked.
    if (noteId < 0)
        noteId = noteWhoseBandHolds (context, press);
    if (noteId < 0)
    {
        context.state.panels.warning.show (fixedwarnings::pitchMode);
        context.host.repaintRoll();
        return true;
    }
    // Reached through a band or with Shift held: the first press picks the note and the next one
    // adds the point.
    if (noteId != selection.primaryId)
    {
        makePrimary (context, noteId);
        return true;
    }
    if (const auto* note = context.model.notes().findById (noteId))
        addPointAndDrag (context, *note, kind, press);
    return true;
}

bool rightPressGridLanes (const RollContext& context, const RollPress& press)
{
    const int kind = gridlanes::curveKindOfLane (context.state.tool.expressionLaneInEdit);
    if (kind < 0)
        return false;
    // The gesture begins even when no point is under the press, so a drag started on an empty spot
    // can still erase points it reaches later.
    context.gestures.begin (context, std::make_unique<GridLaneEraseGesture> (context, kind, press));
    context.host.repaintRoll();
    return true;
}

//==============================================================================
GridLaneEraseGesture::GridLaneEraseGesture (const RollContext& context, int kindOfCurve, const RollPress& press)
    : EditingGesture (context), curveKind (kindOfCurve)
{
    // The press itself erases, without waiting for a step, and publishes only if a point was
    // removed.
    if (eraseAt (context, press))
        publishNow (context);
}

bool GridLaneEraseGesture::step (const RollContext& context, const RollPress& press)
{
    return eraseAt (context, press);
}

// Removes at most one point a call and returns true only if it did.
bool GridLaneEraseGesture::eraseAt (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto hit = gridlanes::pointAt (context, curveKind, press.x, press.y);
    // A curve's first point holds its start: it is never erased.
    if (hit.noteId < 0 || hit.index < 1)
        return false;
    lanecurves::removePoint (*seq, hit.noteId, curveKind, hit.index);
    // LFO anchors are point indexes and the removal moves the later ones down, so the refit has to
    // follow it.
    refitLaneLfos (context, hit.noteId, curveKind, false);
    return true;
}

//==============================================================================
GridLanePointDragGesture::GridLanePointDragGesture (const RollContext& context, int note, int kindOfCurve, int at)
    : EditingGesture (context), noteId (note), curveKind (kindOfCurve), index (at)
{
}

// Each step finds the note again by id in the edited sequence, moves one point in a copy of its
// curve and writes the curve back. A lost note, a stale index or a pointer position that is not
// finite changes nothing and returns false.
bool GridLanePointDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    // A missing sequence leaves the note empty too, so the test below covers both.
    const auto note = seq != nullptr ? seq->findNote (noteId) : std::nullopt;
    if (! note || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    auto points = note->expressionCurve (curveKind);
    if (index < 0 || index >= (int) points.size())
        return false;
    const auto geometry = context.surface.geometry();
    const float left = geometry.beatToX (note->startBeat);
    const float width = geometry.pixelsPerBeat() * (float) note->lengthBeats;
    double t = width > 0.0f ? juce::jlimit (0.0, 1.0, (double) ((press.x - left) / width)) : 0.0;
    if (! press.mods.isAltDown() && note->lengthBeats > 0.0)
        t = juce::jlimit (0.0, 1.0, (snapBeat (context, note->startBeat + t * note->lengthBeats, false) - note->startBeat) / note->lengthBeats);
    // The point stays 0.001 inside its neighbours, so a drag never reorders the curve.
    const double lo = index > 0 ? points[(size_t) index - 1].time + 0.001 : 0.0;
    // Between neighbours at 0.2 and 0.6 the point moves from 0.201 to 0.599; a curve's first point
    // may go down to 0 and its last up to 1.
    const double hi = index + 1 < (int) points.size() ? points[(size_t) index + 1].time - 0.001 : 1.0;
    auto& p = points[(size_t) index];
    // Neighbours less than 0.002 apart leave no room: 0.5 and 0.501 give lo 0.501 and hi 0.5. The
    // time then stays as it was, since jlimit needs ordered limits, and only the value follows the
    // pointer.
    p.time = lo <= hi ? juce::jlimit (lo, hi, t) : p.time;
    p.value = gridlanes::valueFromDrag (geometry, *note, press.y);
    lanecurves::setPoints (*seq, noteId, curveKind, points);
    context.state.look.newNoteExpression.inherited[curveKind] = p.value;
    // Only updates a note that is already sounding; the drag never starts one. p points into the
    // local copy, so it is still valid after setPoints.
    if (noteAudition::sounding (context) >= 0)
        auditionexpression::sendNoteAt (context, noteId, p.time);
    refitLaneLfos (context, noteId, curveKind, true);
    return true;
}

// Silences the audition that the press may have started, then refits once more with the flag
// false, where the steps passed true.
bool GridLanePointDragGesture::finish (const RollContext& context, const RollPress&)
{
    noteAudition::stop (context);
    refitLaneLfos (context, noteId, curveKind, false);
    return false;
}

// A cancelled drag does not go through finish here, so the audition is stopped in this place as
// well.
void GridLanePointDragGesture::rolledBack (const RollContext& context)
{
    noteAudition::stop (context);
}
} // namespace glimmerkey::pianoroll
