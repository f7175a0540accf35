#pragma once

#include "model/NoteData.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/keys/NoteClipboard.h"

#include <optional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** What the note menu's items do. Each edit is one undo step (none when nothing changed); the
    commands look their notes up again, so a note deleted while the menu was open is skipped. */
namespace notecommands
{
/** Runs a chosen item of the note menu; a dismissed menu (0) or an unknown id does nothing. */
void run (const RollContext& context, const NoteMenuContext& menuContext, int chosen);

/** Fills the clipboard with the notes, their starts counted from `reference` (the earliest
    copied start when none is given), so a paste keeps them where they lay from it. */
void copyToClipboard (const RollContext& context, const std::vector<int>& ids, std::optional<double> reference);

/** The roll's note clipboard (shared with the copy and paste keys). */
const NoteClipboard& clipboard (const RollContext& context);
/** The start of the ruler's time range when one is drawn. */
std::optional<double> rulerRange (const RollContext& context);
/** Notes lying exactly on another of the same sounding pitch: both the extra copies and those
    kept; nothing while a search too big for the message thread goes on in a job. */
std::optional<NoteIdSet> stackedDuplicateIds (const RollContext& context);
/** "Solo Note", "Unsolo 3 notes" ...: what the solo item does for the note and the selection. */
juce::String soloLabel (const RollContext& context, int noteId);
/** Solos the note's set, or ends every solo when that set is soloed already. Needs the processor. */
void toggleSolo (const RollContext& context, int noteId);

/** Copies the notes after themselves (or to the ruler's range); linked copies share a group
    with their sources. Nothing (no undo step) when the notes span no time. */
bool duplicateNotes (const RollContext& context, const std::vector<int>& ids, bool linked);
/** Replaces every bent note of `ids` by plain notes, one per held semitone. */
bool convertToStandardMidi (const RollContext& context, const std::vector<int>& ids);

/** Binds the note commands' rows and the menu's release and press slots. */
void registerNoteCommands (RollRegistries& r);
} // namespace notecommands
} // namespace glimmerkey::pianoroll
