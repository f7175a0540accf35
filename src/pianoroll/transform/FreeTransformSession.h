#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/NoteData.h"

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
class EditSession;

/** What the free transform keeps beside the roll's state: the notes it opened on, written live
    into the sketch with no undo step until Apply makes the whole transform one. */
struct FreeTransformSessionState
{
    /** The roll going away cancels an open transform: its notes go back as they were at opening,
        as every open edit session's do. */
    ~FreeTransformSessionState();
    std::unique_ptr<EditSession> session; ///< set only while a transform is open
    /** The ids of the session's notes, for each live warp (its storage is reused). */
    std::vector<int> savedIds;
    bool modelSwitchHooked = false;
};

namespace freetransform
{
/** Opens a transform on the selection (notes, or pitch points with the Point tool), or applies
    the one that is open. */
void toggleFreeTransform (const RollContext& context);
/** Keeps the transformed notes as one undo step of the sketch; nothing when none is open. */
void applyFreeTransform (const RollContext& context);
/** Puts the notes back as they were at the opening, recording nothing; nothing when none is open. */
void cancelFreeTransform (const RollContext& context);
/** Writes the mesh's warp of every saved note into the sketch (one publish, no undo step). */
void applyFreeTransformLive (const RollContext& context);
/** Keys while a transform is open: false when none is open (and for Space, which the roll has). */
bool freeTransformKeyPressed (const RollContext& context, const juce::KeyPress& key);
/** Removes the interior slices through a node, or the given interior lines; false when none counts. */
bool removeFreeTransformSlices (const RollContext& context, int col, int row, int columnLine, int rowLine);
/** Mesh undo and redo of the open transform (their hints say what happened). */
void undoMeshStep (const RollContext& context);
void redoMeshStep (const RollContext& context);
/** The window's undo and redo while a transform is open: a mesh step, as Ctrl+Z and Ctrl+Y in the
    roll, so the sketch's history cannot move under the live transform. False when none is open. */
bool takeHistoryStep (const RollContext& context, bool redo);
} // namespace freetransform
} // namespace glimmerkey::pianoroll
