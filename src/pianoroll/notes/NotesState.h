#pragma once

#include <functional>
#include <memory>

namespace glimmerkey::model
{
struct NoteData;
class EditTransaction;
} // namespace glimmerkey::model

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollGesture;
struct RollPress;

/** What the note presses and drags keep between gestures (the notes folder's own state). */
struct NotesState
{
    /** The length in beats a new note gets: the length of the last note pressed or resized. */
    double lastNoteLength = 1.0;
    /** The selection's button under the pointer: 0 LFO, 1 Chop, -1 none. */
    int selectionButtonHovered = -1;
    /** The last press hit a note that was neither selected nor primary: the double-click that
        follows it only selected the note and adds no pitch point. */
    bool pressSelectedNewNote = false;
    /** Sends the expression a channel gets before an audition's note-on there (the notes folder
        binds it to the new-note expression). */
    std::function<void (const RollContext&, const model::NoteData&, int channel)> sendAuditionExpression;
    /** A Pencil press on a handle of the selection box may arm the quick-detune rail instead of
        stretching the notes; true when it did (the rail's folder binds it). */
    std::function<bool (const RollContext&, int handle)> armQuickDetune;
    /** A press on empty grid inside a pitch LFO's band grabs that LFO's depth; true when it took
        the press (the LFO folder binds it). */
    std::function<bool (const RollContext&, int noteId, int lfoIndex, const RollPress&)> grabLfoBand;
    /** A note move whose press grabbed a segment of the note's curve becomes the drag of that
        segment once the pointer leaves the click zone: the gesture that takes over, from the press
        point, with the move's transaction (the curves folder binds it). */
    std::function<std::unique_ptr<RollGesture> (const RollContext&, int noteId, int firstPoint, float anchorX,
                                                float anchorY, std::unique_ptr<model::EditTransaction>)>
        segmentDrag;
};

/** The shortest note a press or a drag makes, in beats. */
inline constexpr double shortestPressedLength = 0.03125;
/** The shortest note a resize or a drag leaves, in beats. */
inline constexpr double shortestDraggedLength = 1.0 / 64.0;
} // namespace glimmerkey::pianoroll
