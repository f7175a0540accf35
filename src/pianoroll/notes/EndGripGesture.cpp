/*
 * Turns a drag that begins on a note's end into a new note starting where that note ends. The
 * constructor records the source's end and the press point; each step works out pitch and length
 * from the pointer, creates the note once the drag is long enough, and reshapes that same note
 * afterwards. The member id carries the phase: it is negative until the note exists, and the later
 * steps, the release and the rollback use it to find the note.
 */
#include "pianoroll/notes/EndGripGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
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
/** How far the pointer travels before a press on the grip becomes a new note. */
constexpr float gripDragStartPx = 4.0f;
} // namespace

EndGripGesture::EndGripGesture (const RollContext& context, int noteId, const RollPress& press)
    : EditingGesture (context), sourceId (noteId), pressX (press.x), pressY (press.y)
{
    // When the source id is not found, sourceEnd keeps its default of 0.0.
    if (const auto* note = context.model.notes().findById (noteId))
        sourceEnd = note->endBeat();
    context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
}

bool EndGripGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || ! std::isfinite (press.x) || ! std::isfinite (press.y) || ! std::isfinite (sourceEnd))
        return false;
    // The threshold counts only while no note exists, so dragging back towards the press point
    // later still updates the note. A move of 3 px right and 3 px down is about 4.24 px and
    // passes.
    if (id < 0 && std::hypot (press.x - pressX, press.y - pressY) < gripDragStartPx)
        return false;

    const auto g = context.surface.geometry();
    const PitchGrid grid (context.state.grid, context.state.scale);
    const double pitch = grid.usesEdoGrid() ? grid.snapToDivision (g.yToNearestPitch (press.y))
                                            : (double) grid.snapToScale (g.yToNoteNumber (press.y));
    if (! std::isfinite (pitch))
        return false;
    // The nearest whole key is stored and the remainder becomes micro pitch on a divided-octave
    // grid: 60.4 gives key 60 and 0.4.
    const int key = juce::jlimit (0, 127, (int) std::lround (pitch));
    const double beat = snapBeat (context, g.xToBeat (press.x), bypassesTimeSnap (press.mods));
    const double remembered = juce::jmax (shortestPressedLength, context.registries.folderStates.get<NotesState>().lastNoteLength);
    // With the source ending at beat 4, a pointer at 5.5 gives length 1.5, while one at 3 gives
    // the remembered length. The small margin keeps rounding noise at the end itself from counting
    // as past it.
    const double length = beat > sourceEnd + 1e-9 ? juce::jmax (shortestPressedLength, beat - sourceEnd) : remembered;
    const double start = juce::jmax (0.0, sourceEnd);

    if (id < 0)
    {
        id = seq->createNote (key, start, length);
        noteDesign::applyNewNoteExpression (context, id);
        noteDesign::applyCurrentDesign (context, id);
        noteDesign::applyRowColour (context, id, key);
        context.state.selection.selectOnly (id);
        context.state.selection.wholeNoteSelection = false;
    }
    else
    {
        const auto note = seq->findNote (id);
        if (! note)
            return false;
        // The start is the same on each step, so the note needs moving only when its key changes.
        if (note->noteNumber != key)
            seq->moveNote (id, key, start);
        seq->setNoteLength (id, length);
    }
    if (grid.usesEdoGrid())
        seq->setMicroPitch (id, pitch - key);

    // A new preview starts only when the rounded key differs from the one sounding, so a drag
    // along one row does not retrigger it.
    if (canAuditionLocally (context) && key != noteAudition::sounding (context))
        noteAudition::start (context, key, noteAudition::bendFor (context, pitch - key));
    autoScrollAtEdges (context, press.x, press.y, false);
    return true;
}

bool EndGripGesture::finish (const RollContext& context, const RollPress&)
{
    noteAudition::stop (context);
    if (id < 0)
        return false;
    if (const auto note = sequence()->findNote (id))
        context.registries.folderStates.get<NotesState>().lastNoteLength = juce::jmax (shortestPressedLength, note->lengthBeats);
    return tuningactions::tuneSnapNotes (context, *sequence(), { id }) > 0;
}

// The created note's id must leave the selection, because the first step selected it. The source
// is selected again only if the model still holds it, which also covers a rollback before any note
// was made.
void EndGripGesture::rolledBack (const RollContext& context)
{
    noteAudition::stop (context);
    auto& selection = context.state.selection;
    if (id >= 0)
    {
        selection.notes.erase (id);
        if (selection.primaryId == id)
            selection.primaryId = -1;
    }
    if (context.model.notes().findById (sourceId) != nullptr)
    {
        selection.primaryId = sourceId;
        selection.notes.insert (sourceId);
    }
}
} // namespace glimmerkey::pianoroll
