/*
 * Moves a group of notes as one block by working out each target from the positions recorded at
 * the press, not from the previous step, so rounding and clamping never build up. The constructor
 * records the origins and anchors, and step turns the pointer's travel into one time offset and
 * one pitch shift for the whole group. For a duplicating drag, step first swaps the origins over
 * to fresh copies. The preview voices are then shifted to match, finish runs the tuning snap, and
 * rolledBack restores the selection found at the press.
 */
#include "pianoroll/notes/SelectionMoveGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotePitchMoves.h"
#include "pianoroll/notes/SelectionAudition.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>
#include <set>

namespace glimmerkey::pianoroll
{
SelectionMoveGesture::SelectionMoveGesture (const RollContext& context, const RollPress& press, bool duplicate)
    : EditingGesture (context), downX (press.x), downY (press.y), copyPending (duplicate), lanePoints (context)
{
    const auto g = context.surface.geometry();
    // The pitch is anchored both as a row and as a continuous value, because step measures in rows
    // on the ordinary grid and in pitch on an EDO grid.
    anchorBeat = g.xToBeat (press.x);
    anchorRow = g.yToNoteNumber (press.y);
    anchorPitch = g.yToPitch (press.y);
    const auto& selection = context.state.selection;
    pressSelection = selection.notes;
    pressPrimary = selection.primaryId;
    for (const auto& note : context.model.notes())
        if (selection.isSelected (note.id))
            origins[note.id] = { note.noteNumber, note.startBeat, note.microPitch };
    rollcursors::show (context, rollcursors::of (context).move());
}

// Adds a copy of each recorded note and re-keys origins to the copies' ids, keeping the source
// positions, so the rest of the drag moves the copies and leaves the sources alone. The selection
// is replaced too, with the first copy as its primary note. It uses the sequence unchecked, so
// step must have tested it for null first.
bool SelectionMoveGesture::makeCopies (const RollContext& context)
{
    auto* seq = sequence();
    // Refused copies leave the drag with nothing to move.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, origins.size())))
    {
        origins.clear();
        return false;
    }
    std::map<int, Origin> copies;
    auto& selection = context.state.selection;
    selection.notes.clear();
    selection.primaryId = -1;
    for (const auto& note : context.model.notes())
        if (const auto found = origins.find (note.id); found != origins.end())
        {
            const int copy = seq->addNote (note);
            copies[copy] = found->second;
            selection.notes.insert (copy);
            if (selection.primaryId < 0)
                selection.primaryId = copy;
        }
    origins = std::move (copies);
    return ! origins.empty();
}

bool SelectionMoveGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || origins.empty() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    if (copyPending)
    {
        // Until the threshold is reached nothing has been touched, so a press without a real drag
        // makes no copies. The flag is cleared before copying, so the attempt is made once: after
        // a refusal origins is empty and the check at the top ends later steps.
        if (std::hypot (press.x - downX, press.y - downY) < dragThreshold::duplicate)
            return false;
        copyPending = false;
        if (! makeCopies (context))
            return false;
        // The copies take copies of the automation under them; the sources keep theirs.
        std::map<int, double> starts;
        for (const auto& [id, from] : origins)
            starts[id] = from.start;
        lanePoints.copyUnder (*seq, starts);
    }

    // The geometry is fetched anew in each step while the anchors stay in beats and pitch, so the
    // travel still comes out right after edge scrolling has shifted the view.
    const auto g = context.surface.geometry();
    double offset = g.xToBeat (press.x) - anchorBeat;
    // The travel is quantized, not the notes' positions: with an offset of 0.25, a note at beat
    // 0.1 lands on 0.35 and keeps its distance from the grid line.
    if (! bypassesTimeSnap (press.mods))
        offset = timeGridOf (context).quantize (offset);
    const PitchGrid grid (context.state.grid, context.state.scale);
    if (grid.usesEdoGrid())
    {
        const double step = grid.step();
        double lowest = 127.0, highest = 0.0;
        for (const auto& [id, from] : origins)
        {
            lowest = juce::jmin (lowest, from.noteNumber + from.micro);
            highest = juce::jmax (highest, from.noteNumber + from.micro);
        }
        // No note leaves 0..127: the steps stop for the whole selection.
        const int fewest = (int) std::ceil (-lowest / step - 1e-9);
        // With steps of 0.5 and notes from 60 to 72.5, the block may go from 120 steps down to 109
        // up. The 1e-9 keeps rounding error from costing a step when the division comes out exact,
        // and the inner jmax below keeps the limits in order if no whole step fits.
        const int most = (int) std::floor ((127.0 - highest) / step + 1e-9);
        const int steps = juce::jlimit (fewest, juce::jmax (fewest, most), (int) std::lround ((g.yToPitch (press.y) - anchorPitch) / step));
        for (const auto& [id, from] : origins)
            notePitchMoves::moveNoteToPitch (*seq, grid, id, from.noteNumber + from.micro + steps * step,
                                             juce::jmax (0.0, offset + from.start));
        followAudition (context, steps * step);
    }
    else
    {
        const int rows = g.yToNoteNumber (press.y) - anchorRow;
        for (const auto& [id, from] : origins)
            seq->moveNote (id, juce::jlimit (0, 127, from.noteNumber + rows), juce::jmax (0.0, offset + from.start));
        followAudition (context, rows);
    }
    if (lanePoints.isActive())
    {
        std::map<int, double> starts;
        for (const auto& [id, from] : origins)
            starts[id] = from.start;
        lanePoints.follow (*seq, starts, offset);
    }
    autoScrollAtEdges (context, press.x, press.y, false);
    return true;
}

// The semitones are the total shift since the press, not the change since the last step. Comparing
// them with auditionShift leaves the held voices alone while the drag moves only in time.
void SelectionMoveGesture::followAudition (const RollContext& context, double semitones)
{
    if (! context.state.audition.heldNotes.empty() && std::abs (semitones - auditionShift) > 1.0e-9)
    {
        auditionShift = semitones;
        selectionAudition::shift (context, semitones);
    }
    // One selected note sounds alone: its preview bends to the pitch heard, as a note move does.
    if (origins.size() != 1 || noteAudition::sounding (context) < 0)
        return;
    if (const auto moved = sequence()->findNote (origins.begin()->first))
    {
        // The pitch heard includes the first point of the note's pitch curve: note 60 whose curve
        // starts at 2.0 counts as 62. The bend is then the distance from the pitch now sounding.
        const int heard = moved->noteNumber + (moved->pitchPoints.empty() ? 0 : (int) std::lround (moved->pitchPoints.front().pitch));
        noteAudition::bend (context, noteAudition::bendFor (context, heard - noteAudition::sounding (context)));
        context.state.audition.dragAuditionBentPitch = heard;
    }
}

bool SelectionMoveGesture::finish (const RollContext& context, const RollPress& press)
{
    noteAudition::stop (context);
    auto* seq = sequence();
    std::set<int> moved;
    double from = 0.0, to = 0.0;
    bool any = false;
    for (const auto& [id, origin] : origins)
        if (const auto note = seq->findNote (id))
        {
            moved.insert (id);
            from = any ? juce::jmin (from, origin.start) : origin.start;
            to = any ? juce::jmax (to, origin.start + note->lengthBeats) : origin.start + note->lengthBeats;
            any = true;
        }
    if (std::isfinite (press.y))
        rollcursors::showToolCursor (context, press.y);
    if (! any)
        return false;
    // The moved notes land on the snap tuning, and so do the notes they were moved over.
    const int snapped = tuningactions::tuneSnapNotes (context, *seq, moved);
    return snapped + tuningactions::tuneSnapNotesInRange (context, *seq, from, to, moved) > 0;
}

void SelectionMoveGesture::rolledBack (const RollContext& context)
{
    noteAudition::stop (context);
    // Copies a Shift drag made are gone again: the selection is the one the press found.
    context.state.selection.notes = pressSelection;
    context.state.selection.primaryId = pressPrimary;
}
} // namespace glimmerkey::pianoroll
