#pragma once

#include "pianoroll/commands/NoteCommandsState.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollHooks;

/** The menu a right press on one note opens: every per-note command, with what lies under the
    pointer (the pitch-curve range, the LFO, the stacked copy underneath) worked out when it opens. */
namespace notemenu
{
/** Item ids of the menu; the channel items are channelAuto + 0..15. */
enum Item : int
{
    deleteNotes = 1, arpeggiate = 2, tune = 3, ghost = 4, follow = 5, changeDesign = 6, resetColour = 7,
    lfo = 8, simplify = 9, setPitch = 10, editLfo = 11, bakeLfo = 12, unison = 13, deleteLfo = 14,
    pastePitch = 15, copy = 16, cut = 17, paste = 18, editChop = 20, bakeChop = 21, deleteChop = 22,
    chop = 23, saveChopRhythm = 24, alignNoteOn = 25, convertToMidi = 26, saveAsPattern = 27,
    opacity100 = 30, opacity75 = 31, opacity50 = 32, opacity25 = 33, opacity10 = 34, opacityReset = 35,
    copyPitch = 40, vibratoToLfo = 48, polishTake = 49, freeTransform = 50, duplicate = 51,
    duplicateLinked = 52, quantize = 53, simplifyPointCount = 54, joinPoints = 60, selectUnderneath = 61, removeDuplicates = 62,
    solo = 70, channelAuto = 9100
};

/** What the menu shows for a press at (x, y) on the note: the pointer's place along the note
    (its pitch-curve range and segment, its LFO) and the stacked copy under the pointer. */
NoteMenuContext workOut (const RollContext& context, int noteId, float x, float y);

/** The menu for that context, from the selection and the note as they are now. */
juce::PopupMenu build (const RollContext& context, const NoteMenuContext& menuContext);

/** Every item id of a menu, its sub-menus included. */
std::vector<int> itemIds (const juce::PopupMenu& menu);

/** Opens the armed menu request once (a second call without a new request does nothing);
    false when none was armed. */
bool showPending (const RollContext& context);

/** The second press of a right double press: closes the note menu its first click opened (no
    item chosen); false when no note menu is on screen. */
bool closeShownForDoublePress (const RollContext& context);

/** Makes the roll's "show the note menu" hook (a held note, a quick-delete held too long) open
    this menu for the note the gesture state names, at the pointer. */
void bindHooks (const RollContext& context, RollHooks& hooks);

/** Shows a menu through the folder's presenter (at the pointer by default). */
void present (const RollContext& context, const juce::PopupMenu& menu, std::function<void (int)> callback);
} // namespace notemenu
} // namespace glimmerkey::pianoroll
