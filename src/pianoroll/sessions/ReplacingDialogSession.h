#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteReplacement.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Selects exactly these notes, the first one primary. */
inline void selectNotesInOrder (RollSelection& selection, const std::vector<int>& ids)
{
    selection.clear();
    for (const int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids.empty() ? -1 : ids.front();
}

/** Makes `kind` a session whose result replaces its notes by new ones (an arpeggio, unison voices):
    once it opens, the snapshot's notes leave the sequence and each preview shows the notes `madeOf`
    the dialog's settings in their place, selected (no undo step); Apply keeps them as one undo
    step, still selected; Cancel brings the snapshot's notes back exactly, ids and places kept, with
    `selectionAfterCancel` selected. */
template <typename Dialog, typename Settings>
void replaceNotesByMade (DialogSessionKind<Dialog, Settings>& kind, const RollContext& context, model::NoteSequence& sequence,
                         NoteIdSet selectionAfterCancel,
                         std::function<const RollSessions::NoteList& (const Settings&)> madeOf)
{
    auto replacement = std::make_shared<NoteReplacement>();
    const auto* c = &context;
    auto* target = &sequence;
    kind.side = [target, replacement] {
        RollSessions::SideChanges side;
        side.takeBack = [target, replacement] { replacement->takeBack (*target); };
        side.putBack = [target, replacement] { replacement->swapIn (*target); };
        return side;
    };
    kind.opened = [target, replacement] (const RollSessions::NoteList& snapshot) {
        std::set<int> sourceIds;
        for (const auto& n : snapshot)
            sourceIds.insert (n.id);
        replacement->takeSources (*target, sourceIds);
    };
    // The sources go out and the new notes come in, as one publish and no undo step. Settings
    // that would make more notes than can play leave the sketch as the last preview left it, and
    // Apply waits for settings that fit.
    auto refused = std::make_shared<bool> (false);
    kind.showPreview = [c, target, replacement, madeOf, refused] (Dialog&, const Settings& settings) {
        const auto& made = madeOf (settings);
        const auto leaving = replacement->swapped ? replacement->madeIds.size() : replacement->sourceIds.size();
        *refused = ! noteLimit::allows (*c, noteLimit::notesAfter (*c, leaving, made.size()));
        if (*refused)
            return;
        // A preview cut short for lack of memory is not what Apply may keep: it waits for one
        // that ran whole.
        *refused = true;
        replacement->show (*target, made);
        selectNotesInOrder (c->state.selection, replacement->madeOrder);
        *refused = false;
    };
    kind.refuseApply = [refused] (const Settings&) { return *refused; };
    kind.alsoInApplyStep = [target, replacement] (const Settings&) { replacement->swapIn (*target); };
    kind.afterApply = [c, replacement] { selectNotesInOrder (c->state.selection, replacement->madeOrder); };
    kind.afterCancel = [c, selectionAfterCancel] {
        auto& selection = c->state.selection;
        selection.clear();
        selection.notes = selectionAfterCancel;
        selection.primaryId = selectionAfterCancel.empty() ? -1 : *selectionAfterCancel.begin();
    };
}
} // namespace glimmerkey::pianoroll
