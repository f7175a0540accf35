/*
 * Drags a grabbed note, with the rest of the selection, by working out each note afresh from its
 * values at the press. The constructors record those values in `origins`; step() turns the
 * pointer's travel into one time offset and one pitch change, which moveOne() applies to each
 * note. Before anything moves, a step may hand the drag over to a curve segment or, for a
 * duplicate, wait for enough travel and then swap `origins` to the copies. finish() stops the
 * audition and passes the notes that moved to the snap tuning, while rolledBack() restores the
 * selection saved at the press.
 */
#include "pianoroll/notes/NoteMoveGesture.h"

#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollHost.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotesState.h"
#include "platform/Clock.h"
#include "pianoroll/notes/NotePitchMoves.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>
#include <set>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
// The furthest a fine move may take a plain note's micro pitch either way: 0.3 at the press plus a
// fine part of 0.4 is held to 0.5.
constexpr double fineMicroLimit = 0.5;
/** A press held still this long on a segment, then released, took the whole note. */
constexpr std::uint32_t segmentClickHoldMs = 250;

// Decides where fine pitch goes: into the micro pitch of a plain note, into the curve of others. A
// note with an LFO but no pitch points is not plain.
bool isPlain (const model::NoteData& note) noexcept
{
    return note.pitchPoints.empty() && note.pitchLfos.empty();
}
} // namespace

NoteMoveGesture::NoteMoveGesture (const RollContext& context, int grabbed_, const RollPress& press, bool duplicate)
    : EditingGesture (context), grabbedId (grabbed_), anchorX (press.x), anchorY (press.y), duplicatePending (duplicate),
      lanePoints (context)
{
    takeOrigins (context, press);
}

// The origins are read from the roll's notes, so the notes made inside `adopted` must already be
// there; a grabbed note that is not found leaves every step with nothing to move.
NoteMoveGesture::NoteMoveGesture (const RollContext& context, int grabbed_, const RollPress& press,
                                  std::unique_ptr<model::EditTransaction> adopted)
    : EditingGesture (context, std::move (adopted)), grabbedId (grabbed_), anchorX (press.x), anchorY (press.y),
      duplicatePending (false), lanePoints (context)
{
    takeOrigins (context, press);
}

// Keeps the press point as beat and pitch, not only as pixels, so that later steps measure travel
// correctly after the view has scrolled.
void NoteMoveGesture::takeOrigins (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    pressBeat = g.xToBeat (press.x);
    anchorPitch = g.yToPitch (press.y);
    const auto& notes = context.model.notes();
    const auto originOf = [&] (int id, Origin& out) {
        const auto* note = notes.findById (id);
        if (note == nullptr)
            return false;
        out = { note->noteNumber, note->startBeat, note->microPitch, isPlain (*note) };
        return true;
    };
    // Kept apart from the map because its start is the one put on the time grid; it still holds
    // for the copy when a duplicate changes `grabbedId`.
    originOf (grabbedId, grabbed);
    const auto& selected = context.state.selection.notes;
    // One selected note other than the grabbed one stays where it is. From two up the selection
    // moves, and the grabbed note joins it below even if it was not selected.
    if (selected.size() >= 2)
        for (const int id : selected.asSet())
            if (Origin o; originOf (id, o))
                origins[id] = o;
    if (Origin o; originOf (grabbedId, o))
        origins[grabbedId] = o;
    pressSelection = context.state.selection.notes;
    pressPrimary = context.state.selection.primaryId;
    rollcursors::show (context, rollcursors::of (context).move());
}

// Runs once, at the step that passes the duplicate distance, before any note has moved. The
// originals therefore stay untouched, and `curveFineApplied` has no entries for them that the
// copies would need.
bool NoteMoveGesture::makeCopies (const RollContext& context)
{
    auto* seq = sequence();
    // Refused copies leave the drag with nothing to move.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, origins.size())))
    {
        // With no origins left, step() stops at its look-up of the grabbed note for the rest of
        // the drag, and the originals do not move in the copies' place.
        origins.clear();
        return false;
    }
    std::map<int, Origin> copies;
    auto& selection = context.state.selection;
    selection.notes.clear();
    for (const auto& note : context.model.notes())
    {
        const auto found = origins.find (note.id);
        if (found == origins.end())
            continue;
        const int copyId = seq->addNote (note);
        copies[copyId] = found->second;
        selection.notes.insert (copyId);
        if (note.id == grabbedId)
        {
            grabbedId = copyId;
            selection.primaryId = copyId;
        }
    }
    // The copies take over their originals' press values under new ids, so the offset is measured
    // from the same starts as before.
    origins = std::move (copies);
    return ! origins.empty();
}

void NoteMoveGesture::moveOne (const RollContext& context, int id, const Origin& from, double offset, int semitones,
                               int rows, double pitchDelta, double fine, bool fineMove, bool edoMove, bool curveFine)
{
    auto* seq = sequence();
    // The start is held at 0 for each note by itself: with an offset of -2, notes at 0.5 and 3 go
    // to 0 and 1. Their spacing comes back when the pointer does, as the origins are unchanged.
    const auto g = context.surface.geometry();
    const PitchGrid grid (context.state.grid, context.state.scale);
    const double start = juce::jmax (0.0, from.start + offset);
    if (edoMove)
    {
        notePitchMoves::moveNoteToPitch (*seq, grid, id, from.noteNumber + from.micro + pitchDelta, start);
    }
    else
    {
        seq->moveNote (id, notePitchMoves::movedNoteNumber (g, grid, from.noteNumber, semitones, rows), start);
        if (from.plain)
        {
            // A plain note takes a fine move as its micro pitch; a whole-step move drops the micro
            // pitch it had for good once the row changed, as the row's own pitch is what was aimed at.
            double micro = changedRow ? 0.0 : from.micro;
            if (fineMove && ! curveFine)
                micro = juce::jlimit (-fineMicroLimit, fineMicroLimit, from.micro + fine);
            seq->setMicroPitch (id, micro);
        }
    }

    // Fine pitch that the note cannot take as micro pitch bends its whole curve instead.
    const double wanted = fineMove && (curveFine || ! from.plain) ? fine : 0.0;
    // The curve keeps what earlier steps added, so only the difference is transposed: with 0.3
    // applied and 0.1 wanted, it moves by -0.2. Leaving fine mode makes the wanted value 0, which
    // takes the bend out again.
    double& applied = curveFineApplied[id];
    if (std::abs (wanted - applied) > 1e-6)
    {
        if (const auto note = seq->findNote (id); note && note->pitchPoints.empty())
            seq->normalizePitchCurveEnds (id);
        seq->transposePitchCurve (id, wanted - applied);
        applied = wanted;
    }
}

bool NoteMoveGesture::handOverToSegment (const RollContext& context, const RollPress& press)
{
    if (segmentFirst < 0)
        return false;
    auto& hold = context.state.curveEdit.noteHold;
    // The hold ran out (the whole note is grabbed) or something else ended it: a plain move.
    if (! hold.armed || ! hold.segmentHold || hold.noteId != grabbedId)
    {
        segmentFirst = -1;
        return false;
    }
    // True without a hand-over too: inside the click zone step() must not move the note yet, as
    // the press can still become a click or a hold.
    if (std::hypot (press.x - anchorX, press.y - anchorY) <= dragThreshold::segmentClick)
        return true;
    leftClickZone = true;
    hold = {};
    const auto& make = context.registries.folderStates.get<NotesState>().segmentDrag;
    // Cleared before the factory is checked, so that without one this drag goes on as a plain move
    // and does not try again.
    const int first = std::exchange (segmentFirst, -1);
    if (! make)
        return false;
    auto next = make (context, grabbedId, first, anchorX, anchorY, takeTransaction());
    context.gestures.handOver (context, std::move (next));
    // This event is the segment drag's first step.
    context.gestures.drag (context, press);
    return true;
}

void NoteMoveGesture::endSegmentHold (const RollContext& context)
{
    // The hold is shared state; one that belongs to another note is left alone.
    auto& hold = context.state.curveEdit.noteHold;
    if (! hold.armed || hold.noteId != grabbedId)
        return;
    // Held still on the segment and let go: the click takes the note's whole curve.
    if (segmentFirst >= 0 && ! leftClickZone
        && platform::Clock::elapsedMs (hold.startMs, context.nowMs()) >= segmentClickHoldMs)
        if (const auto* note = context.model.notes().findById (grabbedId))
        {
            auto& selection = context.state.selection;
            selection.clearPoints();
            selection.segments.clear();
            for (int i = 0; i < (int) note->pitchPoints.size(); ++i)
                selection.points.insert (grabbedId, i);
            selection.wholeNoteSelection = true;
        }
    hold = {};
}

bool NoteMoveGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    pointInsert.follow (press);
    if (handOverToSegment (context, press))
        return false;
    if (duplicatePending)
    {
        if (std::hypot (press.x - anchorX, press.y - anchorY) < dragThreshold::duplicate)
            return false;
        duplicatePending = false;
        pointInsert.drop();
        // Copies leave the lane's points with the notes they were under.
        lanePoints.stop();
        if (! makeCopies (context))
            return false;
    }
    if (origins.find (grabbedId) == origins.end() || ! seq->findNote (grabbedId))
        return false;

    const auto g = context.surface.geometry();
    const PitchGrid grid (context.state.grid, context.state.scale);
    const auto& mods = press.mods;

    double offset = g.xToBeat (press.x) - pressBeat;
    // Snaps the grabbed note's start, not the travel: from 1.1 with a travel of 0.5, a grid line
    // at 1.5 gives an offset of 0.4. The other notes take the same offset and keep their distances
    // to it.
    offset = snapBeat (context, grabbed.start + offset, bypassesTimeSnap (mods)) - grabbed.start;

    const double pointerPitch = g.yToPitch (press.y);
    const double pitchDelta = pointerPitch - anchorPitch;
    const bool curveFine = bypassesPitchSnap (mods);
    const bool fineMove = curveFine || ! context.state.grid.pitchSnap;
    // In a fine move the whole part is the nearest semitone and `fine` the rest, from -0.5 up to
    // but not including 0.5: a travel of 1.7 gives 2 and -0.3.
    const int semitones = fineMove ? (int) std::floor (pitchDelta + 0.5) : (int) std::lround (pitchDelta);
    const double fine = fineMove ? pitchDelta - semitones : 0.0;
    const bool edoMove = grid.usesEdoGrid() && ! fineMove;
    const int rows = g.isFolded() && ! fineMove
                         ? (int) std::lround (g.pitchToRowPosition (anchorPitch) - g.pitchToRowPosition (pointerPitch))
                         : 0;
    // Stays set for the rest of the drag. In an equal division half a grid step counts as leaving
    // the row, since that can be less than a semitone.
    if (semitones != 0 || rows != 0 || (edoMove && std::abs (pitchDelta) >= grid.step() * 0.5))
        changedRow = true;

    for (const auto& [id, from] : origins)
        moveOne (context, id, from, offset, semitones, rows, pitchDelta, fine, fineMove, edoMove, curveFine);
    if (lanePoints.isActive())
    {
        std::map<int, double> starts;
        for (const auto& [id, from] : origins)
            starts[id] = from.start;
        lanePoints.follow (*seq, starts, offset);
    }

    if (origins.size() == 1 && noteAudition::sounding (context) >= 0)
        if (const auto moved = seq->findNote (grabbedId))
        {
            // The pitch heard at the note's start includes its first pitch point: number 60 with a
            // first point of 2.4 is heard as 62.
            const int heard = moved->noteNumber + (moved->pitchPoints.empty() ? 0 : (int) std::lround (moved->pitchPoints.front().pitch));
            noteAudition::bend (context, noteAudition::bendFor (context, heard - noteAudition::sounding (context)));
            context.state.audition.dragAuditionBentPitch = heard;
        }

    const auto scrolled = autoScrollAtEdges (context, press.x, press.y, false);
    // The pixel anchors follow the scrolled content; `pressBeat` and `anchorPitch` need no such
    // shift.
    anchorX -= scrolled.beats * g.pixelsPerBeat();
    anchorY -= scrolled.rows * g.rowHeight();
    return true;
}

bool NoteMoveGesture::finish (const RollContext& context, const RollPress& press)
{
    endSegmentHold (context);
    noteAudition::stop (context);
    // A click that placed a pitch point snaps that point, not the notes.
    if (pointInsert.release (context, *sequence(), press))
        return true;
    // Notes that moved land on the snap tuning inside the move's undo step.
    std::set<int> moved;
    for (const auto& [id, from] : origins)
        if (const auto note = sequence()->findNote (id))
            if (note->noteNumber != from.noteNumber || note->startBeat != from.start || note->microPitch != from.micro)
                moved.insert (id);
    // True only when the tuning changed something. A note whose curve alone was bent is not in the
    // set.
    return tuningactions::tuneSnapNotes (context, *sequence(), moved) > 0;
}

void NoteMoveGesture::rolledBack (const RollContext& context)
{
    if (context.state.curveEdit.noteHold.noteId == grabbedId)
        context.state.curveEdit.noteHold = {};
    noteAudition::stop (context);
    // A cancelled move of several notes ends their audition here: no release will.
    sendHeldNoteOffs (context);
    // Copies a duplicate made are gone again: the selection goes back to what the press left.
    context.state.selection.notes = pressSelection;
    context.state.selection.primaryId = pressPrimary;
}
} // namespace glimmerkey::pianoroll
