#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollCommandTable;

/** The note editing keys: select all and none, copy, cut, paste (plain and linked), duplicate
    after and before, delete, rebase pitch, undo and redo. Each edit is one undo step. */
namespace notekeys
{
bool selectAll (const RollContext& context);
bool deselectAll (const RollContext& context);
/** Copies the selected notes into the roll's clipboard (emptied first), relative to the earliest. */
bool copyNotes (const RollContext& context);
bool cutNotes (const RollContext& context);
/** Pastes the clipboard at the playhead; linked copies share a group with their sources. */
bool pasteNotes (const RollContext& context, bool linked);
/** Copies the selection right after itself, or right before (refused before beat 0). */
bool duplicateSelection (const RollContext& context, bool before);
/** Deletes the selected pitch points (Point tool or a point box), else the selected notes, else
    the primary note. */
bool deleteSelection (const RollContext& context);
/** Deletes the selected notes (flashed, one undo step) and empties the selection, whatever the
    tool and the point selection; false, changing nothing, when no note is selected. */
bool deleteSelectedNotes (const RollContext& context);
/** Moves the note numbers of the selection (or the primary) by their curve's start; false with
    no note to work on. */
bool rebasePitch (const RollContext& context);
bool undo (const RollContext& context, bool redo);
/** Drops selected ids the sketch no longer holds (after undo and redo). */
void pruneSelection (const RollContext& context);

void registerNoteKeys (RollCommandTable& table);
} // namespace notekeys
} // namespace glimmerkey::pianoroll
