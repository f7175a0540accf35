/*
 * Turns the release of an active Stamp stroke into placed notes. The release point gives the
 * length, the chord is built from the stroke's root and start, its curves are snapped to the
 * tuning, and the notes are created in one edit step and then selected. The stroke state also
 * carries the last drawn length over to later strokes.
 */
#include "pianoroll/stamps/StampStroke.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampTuning.h"
#include "theory/ChordShapes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr double shortestStrokeBeats = 0.25;
constexpr double shortestNoteBeats = 1.0 / 32.0;
} // namespace

ReleaseOutcome releaseStampStroke (const RollContext& context, const RollPress& release)
{
    auto& stroke = context.registries.folderStates.get<StampStrokeState>();
    auto& state = context.state;
    if (state.tool.tool != toolStamp || ! stroke.active)
        return ReleaseOutcome::goOn;
    // Cleared before the edit, so one stroke places its chord at most once.
    stroke.active = false;

    const auto g = context.surface.geometry();
    const double end = std::max (0.0, snapBeat (context, g.xToBeat (release.x), false));
    double length = end - stroke.startBeat;
    // With a start at beat 4, a release at 6 gives 2 beats; one at 4.125 gives only 0.125 and
    // takes the remembered length. A release left of the start gives a negative length and falls
    // back too.
    const bool fromStroke = std::isfinite (length) && length >= shortestStrokeBeats;
    if (! fromStroke)
        length = std::max (shortestNoteBeats, stroke.rememberedLength);

    auto& selection = state.selection;
    // The old selection goes first, so it ends up empty if no note can be made.
    selection.notes.clear();
    selection.primaryId = -1;
    const auto chord = makeStampChordNotes (state, stampStateOf (context), stroke.rootNote, stroke.startBeat, length);
    // Snapped before they are placed, as the ghost showed them.
    const auto tuned = tuneSnapStampNotes (stampTuningCache (context), stampTuningInputs (context), chord, nullptr);
    std::vector<int> made;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (size_t i = 0; i < chord.size(); ++i)
        {
            const auto& n = chord[i];
            const int id = sequence.createNote (n.noteNumber, n.startBeat, n.lengthBeats);
            if (id < 0)
                continue;
            noteDesign::applyNewNoteExpression (context, id);
            noteDesign::applyCurrentDesign (context, sequence, id);
            noteDesign::applyRowColour (context, sequence, id, n.noteNumber);
            // Set after the expression and design calls, so the chord's own velocity and snapped
            // curve stand over whatever those gave the note.
            sequence.setNoteVelocity (id, n.velocity);
            if (i < tuned.size() && ! tuned[i].pitchPoints.empty())
                sequence.setPitchPoints (id, tuned[i].pitchPoints);
            made.push_back (id);
        }
        return ! made.empty();
    });
    for (int id : made)
        selection.notes.insert (id);
    selection.primaryId = made.empty() ? -1 : made.front();
    if (selection.primaryId >= 0)
    {
        stroke.chordRootId = selection.primaryId;
        stroke.chordHash = stampSettingsHash (stampStateOf (context));
    }
    if (fromStroke)
    {
        // Only a drawn length is remembered; a short click leaves both lengths as they were.
        stroke.rememberedLength = length;
        context.registries.folderStates.get<NotesState>().lastNoteLength = length;
    }
    context.host.repaintRoll();
    return ReleaseOutcome::goOn;
}
} // namespace glimmerkey::pianoroll
