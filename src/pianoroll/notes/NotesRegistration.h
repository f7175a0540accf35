#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The notes folder: the Pencil's presses on notes and on empty grid (with the selection audition
    when a move of several notes begins), the note move, resize,
    new-note and box-selection gestures, and the painting of the selection's boxes. */
void registerNotes (RollRegistries& r);
} // namespace glimmerkey::pianoroll
