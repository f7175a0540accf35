#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** Every press that the panels and modals before it let pass: whether it hit a note that was
    neither selected nor primary (a single press; the notes folder's `pressSelectedNewNote`), and
    new notes take the length of the primary selected note (the press goes on; false). */
bool rememberPrimaryNoteLength (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
