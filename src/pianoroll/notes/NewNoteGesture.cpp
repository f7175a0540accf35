/*
 * Creates a note at the press and then lets the drag shape it. The constructor makes, styles,
 * selects and sounds the note; each step either sets its length, with Shift held, or places it in
 * pitch and time. Fine pitch lives in the note's curve and grid pitch in its key and micro pitch,
 * and fineApplied records how much the curve holds so that the drag can switch between the two.
 * The release stops the preview and tunes the note, while a rollback takes its id out of the
 * selection.
 */
#include "pianoroll/notes/NewNoteGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Halves round away from zero, so 60.5 becomes key 61 with a remainder of -0.5. The limit comes
// after the rounding: 127.6 rounds to 128 and is held at 127.
int newNoteKeyOf (double pitch) noexcept
{
    return juce::jlimit (0, 127, (int) std::lround (pitch));
}
} // namespace

// Without a sequence the id stays -1 and no note is selected or sounded.
NewNoteGesture::NewNoteGesture (const RollContext& context, const Placement& at) : EditingGesture (context)
{
    auto* seq = sequence();
    if (seq == nullptr)
        return;
    const int key = newNoteKeyOf (at.pitch);
    id = seq->createNote (key, at.startBeat, at.lengthBeats);
    if (PitchGrid (context.state.grid, context.state.scale).usesEdoGrid())
        seq->setMicroPitch (id, at.pitch - key);
    noteDesign::applyNewNoteExpression (context, id);
    noteDesign::applyCurrentDesign (context, id);
    noteDesign::applyRowColour (context, id, key);

    context.state.selection.selectOnly (id);
    publishNow (context);

    if (canAuditionLocally (context))
        noteAudition::start (context, key, noteAudition::bendFor (context, at.pitch - key));
}

bool NewNoteGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto note = seq != nullptr ? seq->findNote (id) : std::nullopt;
    if (! note || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    const auto& mods = press.mods;
    const bool free = bypassesTimeSnap (mods);

    if (mods.isShiftDown())
    {
        const double beat = snapBeat (context, g.xToBeat (press.x), free);
        const auto grid = timeGridOf (context);
        // The snapped length is raised to the quantized quarter beat before it is quantized
        // itself. The free length can be negative when the pointer is left of the start, for
        // example beat 3 against a start at 4, and the limit below then gives the shortest length.
        double length = free ? beat - note->startBeat
                             : grid.quantize (juce::jmax (grid.quantize (0.25), beat - note->startBeat));
        length = juce::jmax (shortestPressedLength, length);
        seq->setNoteLength (id, length);
        if (! note->pitchPoints.empty())
            seq->normalizePitchCurveEnds (id);
        // Stays set for the rest of the gesture, even if Shift is released and the drag goes back
        // to placing the note.
        lengthChanged = true;
        autoScrollAtEdges (context, press.x, press.y, false);
        return true;
    }

    const PitchGrid grid (context.state.grid, context.state.scale);
    const bool fine = bypassesPitchSnap (mods);
    double pitch;
    if (fine)
        pitch = g.yToNearestPitch (press.y);
    else if (grid.usesEdoGrid())
        pitch = grid.snapToDivision (g.yToNearestPitch (press.y));
    else
        pitch = grid.snapToScale (g.yToNoteNumber (press.y));
    const int key = newNoteKeyOf (pitch);
    seq->moveNote (id, key, juce::jmax (0.0, snapBeat (context, g.xToBeat (press.x), free)));

    if (fine)
    {
        if (note->pitchPoints.empty())
            seq->normalizePitchCurveEnds (id);
        // Only the difference from what the curve already holds is added. Going from 60.4 to 60.6
        // changes the key from 60 to 61 and the remainder from 0.4 to -0.4, so the curve shifts by
        // -0.8.
        seq->transposePitchCurve (id, (pitch - key) - fineApplied);
        fineApplied = pitch - key;
        // The remainder is already in the curve, so a micro pitch left here would count it twice.
        if (grid.usesEdoGrid())
            seq->setMicroPitch (id, 0.0);
    }
    else
    {
        // Leaving fine mode takes the shift back out of the curve before the grid pitch applies
        // again.
        if (std::abs (fineApplied) > 1e-6)
            seq->transposePitchCurve (id, -fineApplied);
        fineApplied = 0.0;
        if (grid.usesEdoGrid())
            seq->setMicroPitch (id, pitch - key);
    }

    if (canAuditionLocally (context))
    {
        const int bend = noteAudition::bendFor (context, pitch - key);
        // A changed key needs a new note-on; within the same key a bend is enough and the preview
        // does not retrigger.
        if (key != noteAudition::sounding (context))
            noteAudition::start (context, key, bend);
        else if (grid.usesEdoGrid() || fine)
            noteAudition::bend (context, bend);
    }
    autoScrollAtEdges (context, press.x, press.y, false);
    return true;
}

bool NewNoteGesture::finish (const RollContext& context, const RollPress&)
{
    noteAudition::stop (context);
    // Only a drag that set the length updates the remembered one; merely placing a note leaves it
    // alone.
    if (lengthChanged)
        if (const auto note = sequence()->findNote (id))
            context.registries.folderStates.get<NotesState>().lastNoteLength = juce::jmax (shortestPressedLength, note->lengthBeats);
    // The new note lands on the snap tuning inside the same undo step.
    return tuningactions::tuneSnapNotes (context, *sequence(), { id }) > 0;
}

void NewNoteGesture::rolledBack (const RollContext& context)
{
    noteAudition::stop (context);
    auto& selection = context.state.selection;
    selection.notes.erase (id);
    if (selection.primaryId == id)
        selection.primaryId = -1;
}
} // namespace glimmerkey::pianoroll
