#include "pianoroll/notes/QuickDelete.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
QuickDeleteState& quickDelete (const RollContext& context)
{
    return context.registries.folderStates.get<QuickDeleteState>();
}

bool wasTap (const RollContext& context, std::uint32_t pressMs)
{
    return context.nowMs() - pressMs < QuickDeleteState::tapMs;
}

void clearPointsAndSegments (RollSelection& selection)
{
    selection.clearPoints();
    selection.segments.clear();
}
} // namespace

void showPointMenu (const RollContext& context, int noteId, int pointIndex, float x, float y)
{
    const auto& show = quickDelete (context).showPointMenu;
    const auto* note = context.model.notes().findById (noteId);
    if (show && note != nullptr && pointIndex >= 0 && pointIndex < (int) note->pitchPoints.size())
        show (context, noteId, pointIndex, x, y);
}

void deletePitchPoints (const RollContext& context, int noteId, int pointIndex)
{
    if (noteId < 0 || pointIndex < 0)
        return;
    // The counts decide which points are ends: read them from the model as it is now.
    context.model.syncNotes();
    auto& selection = context.state.selection;
    std::map<int, std::vector<int>> request;
    if (selection.points.contains (noteId, pointIndex))
        for (const auto& [id, index] : selection.points)
            request[id].push_back (index);
    else
        request[noteId].push_back (pointIndex);

    bool endPointMet = false, anyLeft = false;
    for (auto& [id, indices] : request)
    {
        const auto* note = context.model.notes().findById (id);
        const int count = note != nullptr ? (int) note->pitchPoints.size() : 0;
        const auto isEnd = [count] (int index) { return index <= 0 || index >= count - 1; };
        endPointMet = endPointMet || std::any_of (indices.begin(), indices.end(), isEnd);
        indices.erase (std::remove_if (indices.begin(), indices.end(), isEnd), indices.end());
        // Highest first, so one removal never shifts the next.
        std::sort (indices.rbegin(), indices.rend());
        indices.erase (std::unique (indices.begin(), indices.end()), indices.end());
        anyLeft = anyLeft || ! indices.empty();
    }

    if (anyLeft)
    {
        keyedits::asOneStep (context, [&request] (model::NoteSequence& sequence) {
            for (const auto& [id, indices] : request)
            {
                for (int index : indices)
                    sequence.removePitchPoint (id, index);
                if (! indices.empty())
                    sequence.propagateToGroup (id);
            }
            return true;
        });
        for (const auto& [id, indices] : request)
            if (! indices.empty())
                context.hooks.reanchorNoteLfos (id);
        clearPointsAndSegments (selection);
        if (endPointMet)
            context.showToast ("End points stay - they are the note's start and end", 2500);
    }
    else
        context.showToast ("End points define the note - delete the note instead", 2500);
    context.host.repaintRoll();
}

ReleaseOutcome releaseQuickDeleteNote (const RollContext& context, const RollPress&)
{
    auto& q = quickDelete (context);
    if (! q.noteArmed || q.noteId < 0)
        return ReleaseOutcome::goOn;
    const int id = q.noteId;
    q.noteArmed = false;
    q.noteId = -1;
    if (! wasTap (context, q.notePressMs))
    {
        q.noteMenuPending = true;
        q.noteMenuNoteId = id;
        q.noteMenuX = q.noteX;
        q.noteMenuY = q.noteY;
        return ReleaseOutcome::goOn;
    }
    if (context.model.notes().findById (id) != nullptr)
    {
        context.hooks.flashNotes ({ id });
        keyedits::asOneStep (context, [id] (model::NoteSequence& sequence) {
            sequence.removeNote (id);
            return true;
        });
    }
    auto& selection = context.state.selection;
    if (selection.primaryId == id)
        selection.primaryId = -1;
    selection.notes.erase (id);
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

ReleaseOutcome releaseQuickDeletePoint (const RollContext& context, const RollPress&)
{
    auto& q = quickDelete (context);
    if (! q.pointArmed || q.pointNoteId < 0)
        return ReleaseOutcome::goOn;
    const int id = q.pointNoteId, index = q.pointIndex;
    q.pointArmed = false;
    q.pointNoteId = q.pointIndex = -1;
    if (! wasTap (context, q.pointPressMs))
    {
        q.pointMenuPending = true;
        q.pointMenuNoteId = id;
        q.pointMenuIndex = index;
        q.pointMenuX = q.pointX;
        q.pointMenuY = q.pointY;
        return ReleaseOutcome::goOn;
    }
    deletePitchPoints (context, id, index);
    return ReleaseOutcome::thenTail;
}

ReleaseOutcome releaseNoteMenu (const RollContext& context, const RollPress&)
{
    auto& q = quickDelete (context);
    if (! q.noteMenuPending || q.noteMenuNoteId < 0)
        return ReleaseOutcome::goOn;
    q.noteMenuPending = false;
    const int id = std::exchange (q.noteMenuNoteId, -1);
    if (context.model.notes().findById (id) != nullptr)
    {
        context.state.gesture.contextMenuTargetId = id;
        context.hooks.showNoteContextMenu();
    }
    return ReleaseOutcome::thenTail;
}

ReleaseOutcome releasePointMenu (const RollContext& context, const RollPress&)
{
    auto& q = quickDelete (context);
    if (! q.pointMenuPending || q.pointMenuNoteId < 0)
        return ReleaseOutcome::goOn;
    const int id = q.pointMenuNoteId, index = q.pointMenuIndex;
    q.pointMenuPending = false;
    q.pointMenuNoteId = q.pointMenuIndex = -1;
    showPointMenu (context, id, index, q.pointMenuX, q.pointMenuY);
    return ReleaseOutcome::thenTail;
}
} // namespace glimmerkey::pianoroll
