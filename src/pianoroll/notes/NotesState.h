#pragma once

#include <functional>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the note presses and drags keep between gestures (the notes folder's own state). */
struct NotesState
{
    /** The length in beats a new note gets: the length of the last note pressed or resized. */
    double lastNoteLength = 1.0;
    /** The last press hit a note that was neither selected nor primary: the double-click that
        follows it only selected the note and adds no pitch point. */
    bool pressSelectedNewNote = false;
    /** Sends the expression a channel gets before an audition's note-on there (the notes folder
        binds it to the new-note expression). */
    std::function<void (const RollContext&, const model::NoteData&, int channel)> sendAuditionExpression;
    /** A Pencil press on a handle of the selection box may arm the quick-detune rail instead of
        stretching the notes; true when it did (the rail's folder binds it). */
    std::function<bool (const RollContext&, int handle)> armQuickDetune;
};

/** The shortest note a press or a drag makes, in beats. */
inline constexpr double shortestPressedLength = 0.03125;
/** The shortest note a resize or a drag leaves, in beats. */
inline constexpr double shortestDraggedLength = 1.0 / 64.0;
} // namespace glimmerkey::pianoroll
