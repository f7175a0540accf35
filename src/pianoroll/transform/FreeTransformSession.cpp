/*
 * Runs one free transform from opening to Apply or Cancel, writing the warped notes into the
 * sketch while it goes. Opening saves copies of the selected notes in an edit session and lays a
 * mesh over their bounding box. After a mesh change here, the live step warps those saved copies
 * afresh, so rounding and distortion never build up from step to step. Apply warps them once more
 * as a single undo step, while Cancel restores them, and both end in the same closing routine. The
 * mesh has its own undo and redo stacks, which keys and the window's history commands step through
 * while the transform is open.
 */
#include "pianoroll/transform/FreeTransformSession.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/ModelSwitch.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/sessions/EditSession.h"
#include "pianoroll/transform/FreeTransformPainting.h"
#include "pianoroll/transform/MeshNoteWarp.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll
{
FreeTransformSessionState::~FreeTransformSessionState()
{
    // Apply and Cancel both leave this pointer null, so only a transform that is still open is
    // rolled back here.
    if (session != nullptr)
        session->restore();
}
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll::freetransform
{
namespace
{
FreeTransformSessionState& sessionOf (const RollContext& context)
{
    return context.registries.folderStates.get<FreeTransformSessionState>();
}

void hint (const RollContext& context, const juce::String& text)
{
    context.state.hover.hoverHelp = text;
    context.host.repaintRoll();
}

/** The roll showing another sequence cancels the transform first: its notes are addressed by id
    in the sequence it opened on. */
void hookModelSwitch (const RollContext& context)
{
    // The flag lives in the folder state and not in the session, so it outlasts each transform.
    // Opening ten transforms still registers one callback, and a callback that fires with no
    // transform open does nothing, because cancelling returns early.
    auto& folder = sessionOf (context);
    if (folder.modelSwitchHooked)
        return;
    folder.modelSwitchHooked = true;
    modelswitch::alsoOnModelSwitch (context, [] (const RollContext& c) { cancelFreeTransform (c); });
}

/** The warp of every saved note, in ascending id order, written over `into`; the points mode's new
    point selection and the notes that have pitch LFOs. */
/** The mesh's warp of one saved note into `into`, noting the points it keeps selected and
    whether it has LFOs to re-anchor. */
void warpNote (const FreeTransformState& mesh, const model::NoteData& note, model::NoteData& into,
               std::vector<int>& indexMap, PointSelection* newPoints, std::vector<int>* withLfos)
{
    // The warp may add, drop or move pitch points, so indexMap translates an index in the saved
    // note to one in the warped note. A negative entry means that the old point has no counterpart
    // to select.
    transformNoteInto (mesh, note, into, &indexMap);
    // This looks at the warped note, not the saved one. Only ids are collected, because
    // re-anchoring goes through the hooks and has to wait until the notes are written.
    if (withLfos != nullptr && ! into.pitchLfos.empty())
        withLfos->push_back (note.id);
    if (newPoints == nullptr)
        return;
    const auto selected = mesh.selectedPoints.find (note.id);
    if (selected == mesh.selectedPoints.end())
        return;
    // The selected indices refer to the saved note. If point 2 is selected and indexMap[2] is 4,
    // point 4 of the warped note becomes selected; an index outside the map is passed over.
    for (const int index : selected->second)
        if (index >= 0 && index < (int) indexMap.size() && indexMap[(size_t) index] >= 0)
            newPoints->insert (note.id, indexMap[(size_t) index]);
}

void warpNotes (const FreeTransformState& mesh, const EditSession::NoteList& saved, EditSession::NoteList& into,
                PointSelection* newPoints, std::vector<int>* withLfos)
{
    // Results keep the positions of the saved list, so entry i is always the warp of saved note i.
    // One indexMap serves all notes to avoid allocating it for each.
    into.resize (saved.size());
    std::vector<int> indexMap;
    for (size_t i = 0; i < saved.size(); ++i)
        warpNote (mesh, saved[i], into[i], indexMap, newPoints, withLfos);
}

// The shared ending of Apply and Cancel. It neither keeps nor restores notes itself, so the caller
// must have settled them through the session first: dropping the session here discards the saved
// copies.
void closeTransform (const RollContext& context)
{
    freeTransformOf (context).reset();
    context.state.panels.freeTransformOpen = false;
    sessionOf (context).session.reset();
    sessionOf (context).savedIds = {};
    context.model.syncNotes();
    context.state.hover.hoverHelp = {};
    rollcursors::showRestingCursor (context);
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

/** The box of the transformed content: the selected points, or the notes with their curves. */
bool boundingBox (const FreeTransformState& mesh, const EditSession::NoteList& notes, bool pointsMode, double& x0, double& x1,
                  double& y0, double& y1)
{
    // The extremes start inverted, so the first finite position replaces them all. If nothing
    // finite arrives, low stays above high, and that is how an empty result is recognised further
    // down.
    double lowBeat = 1e300, highBeat = -1e300, lowPitch = 1e300, highPitch = -1e300;
    auto take = [&] (double beat, double pitch) {
        if (! std::isfinite (beat) || ! std::isfinite (pitch))
            return;
        lowBeat = std::min (lowBeat, beat);
        highBeat = std::max (highBeat, beat);
        lowPitch = std::min (lowPitch, pitch);
        highPitch = std::max (highPitch, pitch);
    };
    for (const auto& note : notes)
    {
        const double base = note.effectivePitch();
        if (pointsMode)
        {
            const auto selected = mesh.selectedPoints.find (note.id);
            if (selected == mesh.selectedPoints.end())
                continue;
            for (const int index : selected->second)
            {
                // The index is used without a range check. That holds because openTransform puts
                // only indices that exist in the saved notes into selectedPoints, and the notes
                // passed in are those same ones.
                const auto& p = note.pitchPoints[(size_t) index];
                take (note.startBeat + note.lengthBeats * p.time, base + p.pitch);
            }
            continue;
        }
        take (note.startBeat, base);
        take (note.endBeat(), base);
        // Only the pitch of these points matters here, so they are all entered at the note's
        // start. A point's own time cannot widen the box in notes mode.
        for (const auto& p : note.pitchPoints)
            take (note.startBeat, base + p.pitch);
        // The curve between two points can swing past both, so it is sampled at 21 evenly spaced
        // beats, ends included. A note of 4 beats is read every 0.2 beats.
        for (int i = 0; i <= 20; ++i)
        {
            const double beat = note.startBeat + (note.endBeat() - note.startBeat) * i / 20.0;
            // Notes shorter than 1e-4 beats count as flat at their base pitch, and their curve is
            // not evaluated.
            take (beat, base + (note.lengthBeats < 1e-4 ? 0.0 : note.pitchAt (beat)));
        }
    }
    if (lowBeat > highBeat)
        return false;
    // A single point, or points stacked at one time, would give a box with no width to drag. It is
    // widened to a quarter beat around its middle: a point at beat 2 gets 1.875 to 2.125.
    if (pointsMode && highBeat - lowBeat < 0.25)
    {
        const double middle = (lowBeat + highBeat) * 0.5;
        lowBeat = middle - 0.125;
        highBeat = middle + 0.125;
    }
    x0 = lowBeat;
    // The right edge stays at least one minimum note length past the left, so x1 is above x0 and
    // the mesh never starts with zero width.
    x1 = std::max (lowBeat + model::NoteData::minimumLength, highBeat);
    // A flat selection gets one semitone of height around its middle: a plain note at pitch 60
    // yields 59.5 to 60.5.
    if (highPitch - lowPitch < 1.0)
    {
        const double middle = (lowPitch + highPitch) * 0.5;
        y0 = middle - 0.5;
        y1 = middle + 0.5;
    }
    else
    {
        y0 = lowPitch;
        y1 = highPitch;
    }
    return true;
}

// Nothing is opened until the selection has proved usable. The early exits leave the selection and
// the sketch's notes as they were, and only the mesh state is reset.
void openTransform (const RollContext& context)
{
    auto& state = context.state;
    auto& mesh = freeTransformOf (context);
    auto* sequence = context.model.model();
    if (state.panels.lfoGeneratorOpen)
    {
        hint (context, "Close the LFO Generator before transforming");
        return;
    }
    context.model.syncNotes();
    auto& selection = state.selection;
    // Points mode needs selected points as well as the Point tool or a group point selection.
    // Otherwise whole notes are transformed, even if some points happen to be selected.
    const bool pointsMode = ! selection.points.empty() && (state.tool.tool == toolPoint || selection.groupPointSelection);
    std::set<int> candidates;
    if (! pointsMode)
    {
        candidates.insert (selection.notes.begin(), selection.notes.end());
        if (selection.primaryId >= 0)
            candidates.insert (selection.primaryId);
    }
    // In points mode this collects the notes that own the selected points. In notes mode it is the
    // fallback when no note is selected but points are, and then those whole notes are
    // transformed.
    if (candidates.empty())
        for (const auto& [id, index] : selection.points)
            candidates.insert (id);

    mesh.reset();
    // The notes as they were go straight to the session, in id order, with no second copy: a
    // transform of a whole big sketch would otherwise hold it twice more while it is open.
    EditSession::NoteList saved;
    if (sequence != nullptr)
    {
        // Pointers are gathered and sorted first, so each chosen note is copied just once, already
        // in its final place. The ascending id order is what the binary search below relies on.
        std::vector<const model::NoteData*> chosen;
        for (const auto& note : context.model.notes())
            if (candidates.count (note.id) != 0)
                chosen.push_back (&note);
        std::sort (chosen.begin(), chosen.end(), [] (const auto* a, const auto* b) { return a->id < b->id; });
        saved.reserve (chosen.size());
        for (const auto* note : chosen)
            saved.push_back (*note);
    }
    if (pointsMode)
    {
        for (const auto& [id, index] : selection.points)
        {
            const auto at = std::lower_bound (saved.begin(), saved.end(), id, [] (const auto& note, int key) { return note.id < key; });
            // The selection may name a note that is not in the list or a point that the note
            // lacks. Such entries are dropped here, so later code can index pitchPoints directly.
            if (at != saved.end() && at->id == id && index >= 0 && index < (int) at->pitchPoints.size())
                mesh.selectedPoints[id].insert (index);
        }
        if (mesh.selectedPoints.empty())
            mesh.reset();
    }
    double x0 = 0, x1 = 1, y0 = 59.5, y1 = 60.5;
    if (saved.empty() || (pointsMode && mesh.selectedPoints.empty()) || ! boundingBox (mesh, saved, pointsMode, x0, x1, y0, y1))
    {
        mesh.reset();
        hint (context, "Select notes first - Free Transform works on a selection");
        return;
    }
    mesh.setCornerMesh (x0, x1, y0, y1);
    if (auto* prefs = context.services.preferences)
    {
        mesh.snapTime = prefs->freeTransformSnapX2;
        mesh.snapPitch = prefs->freeTransformSnapY2;
    }
    else
    {
        mesh.snapTime = mesh.snapPitch = true;
    }
    // The sequence cannot be null here: notes are saved only when it exists, and an empty list has
    // already returned. The bounding box must be taken before this line, because the list is moved
    // into the session.
    sessionOf (context).session = std::make_unique<EditSession> (*sequence, std::move (saved));
    hookModelSwitch (context);

    if (pointsMode)
    {
        // From here the selection holds either points or whole notes, never both. The later steps
        // don't read the mode from it but from mesh.selectedPoints, which is empty in notes mode.
        selection.primaryId = -1;
        selection.notes.clear();
    }
    else
    {
        selection.notes.clear();
        for (const int id : candidates)
            selection.notes.insert (id);
        selection.clearPoints();
    }
    selection.segments.clear();
    mesh.open = true;
    state.panels.freeTransformOpen = true;
    // The bar's rectangles come out empty while the transform is closed, so this has to follow the
    // setting of mesh.open.
    updateFreeTransformBar (context);
    state.layoutStale = true;
    hint (context, juce::String (pointsMode ? "Free Transform (points)  |  " : "Free Transform  |  ")
                       + "drag a node  |  outside a corner: rotate  |  Alt+click a border: add slice  |  Ctrl+Z: undo a step  |  Enter: apply  |  Esc: cancel");
}

/** After a mesh undo or redo nothing stays grabbed or hovered. */
void forgetGrabs (FreeTransformState& mesh)
{
    // A restored mesh can have fewer lines than the one it replaces, so an old column or row index
    // could point outside it or at another node.
    mesh.selectedCol = mesh.selectedRow = -1;
    mesh.hoverCol = mesh.hoverRow = -1;
    mesh.hoverColumnLine = mesh.hoverRowLine = -1;
    mesh.mirrorAxis = -1;
    mesh.mirrorCol = mesh.mirrorRow = -1;
}

bool isCtrl (const juce::ModifierKeys& m) { return m.isCtrlDown() || m.isCommandDown(); }

bool isLetter (const juce::KeyPress& key, juce::juce_wchar letter)
{
    const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    const int code = key.getKeyCode();
    // With Ctrl held, the text character can arrive as a control code from 1 to 26. For Ctrl+Z it
    // is 26, and 26 + 65 - 1 gives 90, the code of 'Z'.
    return c == letter || code == (int) letter || code == (int) juce::CharacterFunctions::toLowerCase (letter)
           || (c > 0 && c < 27 && c + 'A' - 1 == letter); // a Ctrl+letter control character
}
} // namespace

void toggleFreeTransform (const RollContext& context)
{
    if (freeTransformOf (context).open)
        applyFreeTransform (context);
    else
        openTransform (context);
}

// Call this after any change to the mesh. It reads the mesh and the session's saved notes, never
// the notes as last warped, so calling it twice with the same mesh gives the same result.
void applyFreeTransformLive (const RollContext& context)
{
    auto& mesh = freeTransformOf (context);
    auto* session = sessionOf (context).session.get();
    if (! mesh.open || session == nullptr)
        return;
    const bool pointsMode = ! mesh.selectedPoints.empty();
    PointSelection newPoints;
    std::vector<int> withLfos;
    const auto& saved = session->snapshot();
    auto& ids = sessionOf (context).savedIds;
    // The ids are listed in the order of the saved notes, because the rewrite below pairs ids[k]
    // with saved[k]. Clearing the vector keeps its storage for the next drag step.
    ids.clear();
    for (const auto& note : saved)
        ids.push_back (note.id);
    std::vector<int> indexMap;
    {
        // One publish for the whole step, and no undo step: Apply makes the only one. The warp
        // writes straight into the sketch's notes (a drag step warps thousands of them).
        model::NoteSequence::BatchScope batch (session->sequence());
        session->sequence().rewriteNotes (ids, [&] (size_t k, model::NoteData& note) {
            warpNote (mesh, saved[k], note, indexMap, pointsMode ? &newPoints : nullptr, &withLfos);
        });
    }
    // The roll's selection gets the new indices, while mesh.selectedPoints keeps those of the
    // saved notes, since the next step again starts from the saved notes.
    if (pointsMode)
        context.state.selection.points = newPoints;
    // This runs after the batch scope has ended, once all the notes hold their new shape.
    for (const int id : withLfos)
        context.hooks.reanchorNoteLfos (id);
    context.model.syncNotes();
    updateFreeTransformBar (context);
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void applyFreeTransform (const RollContext& context)
{
    auto& mesh = freeTransformOf (context);
    auto* session = sessionOf (context).session.get();
    if (! mesh.open)
        return;
    if (session != nullptr)
    {
        const bool pointsMode = ! mesh.selectedPoints.empty();
        PointSelection newPoints;
        std::vector<int> withLfos;
        // The whole transform, however many gestures it took, is this one undo step.
        session->apply (
            [&] (const EditSession::NoteList& saved) {
                EditSession::NoteList result;
                warpNotes (mesh, saved, result, pointsMode ? &newPoints : nullptr, &withLfos);
                return result;
            },
            [&] {
                for (const int id : withLfos)
                    context.hooks.reanchorNoteLfos (id);
            });
        // The selection has to be taken over before closing, because closing resets the mesh and
        // drops the session.
        if (pointsMode)
            context.state.selection.points = newPoints;
    }
    closeTransform (context);
}

void cancelFreeTransform (const RollContext& context)
{
    if (! freeTransformOf (context).open)
        return;
    // Restoring comes before closing, since closing destroys the session that holds the saved
    // notes.
    if (auto* session = sessionOf (context).session.get())
        session->restore();
    closeTransform (context);
}

bool removeFreeTransformSlices (const RollContext& context, int col, int row, int columnLine, int rowLine)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    const bool node = col >= 0 && row >= 0;
    // A complete node wins over the line arguments and stands for both its column and its row.
    // Without one, each line argument counts on its own, and -1 means none.
    const int c = node ? col : columnLine, r = node ? row : rowLine;
    const bool columnCounts = c > 0 && c < mesh.cols() - 1;
    const bool rowCounts = r > 0 && r < mesh.rows() - 1;
    if (! columnCounts && ! rowCounts)
        return false;
    // The step is recorded only once something is certain to be removed, so a refused call leaves
    // no empty undo step. One step covers both the column and the row.
    mesh.pushMeshStep();
    if (columnCounts)
        mesh.removeSlice (true, c - 1);
    if (rowCounts)
        mesh.removeSlice (false, r - 1);
    mesh.selectedCol = mesh.selectedRow = -1;
    mesh.hoverCol = mesh.hoverRow = -1;
    mesh.hoverColumnLine = mesh.hoverRowLine = -1;
    applyFreeTransformLive (context);
    return true;
}

void undoMeshStep (const RollContext& context)
{
    auto& mesh = freeTransformOf (context);
    if (mesh.undoSteps.empty())
    {
        hint (context, "Nothing to undo in this transform  |  Esc: cancel it entirely");
        return;
    }
    // The current mesh goes onto the redo stack before it is overwritten, so undo and redo mirror
    // each other and a step can be walked back and forth.
    mesh.redoSteps.push_back (mesh.snapshot());
    mesh.restoreStep (mesh.undoSteps.back());
    mesh.undoSteps.pop_back();
    forgetGrabs (mesh);
    applyFreeTransformLive (context);
    hint (context, "Undo (mesh step)");
}

bool takeHistoryStep (const RollContext& context, bool redo)
{
    if (! freeTransformOf (context).open)
        return false;
    redo ? redoMeshStep (context) : undoMeshStep (context);
    // True is returned even when the mesh stack is empty, so the caller still sees the command as
    // handled while a transform is open.
    return true;
}

void redoMeshStep (const RollContext& context)
{
    auto& mesh = freeTransformOf (context);
    if (mesh.redoSteps.empty())
    {
        hint (context, "Nothing to redo in this transform");
        return;
    }
    mesh.undoSteps.push_back (mesh.snapshot());
    mesh.restoreStep (mesh.redoSteps.back());
    mesh.redoSteps.pop_back();
    forgetGrabs (mesh);
    applyFreeTransformLive (context);
    hint (context, "Redo (mesh step)");
}

bool freeTransformKeyPressed (const RollContext& context, const juce::KeyPress& key)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
    {
        applyFreeTransform (context);
        return true;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        cancelFreeTransform (context);
        return true;
    }
    if (code == juce::KeyPress::tabKey)
    {
        // The mode is part of a mesh step, so Tab can be undone like a node drag. As a new edit it
        // also makes the steps waiting for redo obsolete.
        mesh.pushMeshStep();
        mesh.redoSteps.clear();
        mesh.mode = mesh.mode == 0 ? 1 : 0;
        applyFreeTransformLive (context);
        return true;
    }
    if (isCtrl (mods))
    {
        if (isLetter (key, 'Z') && ! mods.isShiftDown())
        {
            undoMeshStep (context);
            return true;
        }
        // Ctrl+Shift+Z lands here because the test above refuses Shift, so it redoes just as
        // Ctrl+Y does.
        if (isLetter (key, 'Z') || isLetter (key, 'Y'))
        {
            redoMeshStep (context);
            return true;
        }
        if (isLetter (key, 'T'))
        {
            applyFreeTransform (context);
            return true;
        }
    }
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // With no node grabbed both indices are -1, nothing is removed and the hint explains what
        // Delete needs. The key is consumed either way.
        if (removeFreeTransformSlices (context, mesh.selectedCol, mesh.selectedRow, -1, -1))
        {
            mesh.redoSteps.clear();
            hint (context, "Slices removed");
        }
        else
        {
            hint (context, "Delete removes the slices through the last node you grabbed (interior nodes)  |  or right-click a line or node");
        }
        return true;
    }
    // Space still plays and stops; every other key waits until the transform ends.
    return code != juce::KeyPress::spaceKey;
}
} // namespace glimmerkey::pianoroll::freetransform
