/*
 * Turns two kinds of press on the note grid into edits of note groups. A plain press on a badge
 * gathers the linked notes it concerns and puts a confirm dialog over the roll; the edit runs
 * later, from the dialog's callback, on the ids gathered at the press. A Shift+right press edits
 * at once and hands its still open transaction to a move gesture. The dialog is kept in the roll's
 * folder state, so it outlives the press that opened it.
 */
#include "pianoroll/commands/SmartCopies.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/brush/BrushPresses.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/core/RollPress.h"

#include <map>
#include <set>

namespace glimmerkey::pianoroll::smartcopies
{
namespace
{
SmartCopiesState& smartCopiesOf (const RollContext& context)
{
    return context.registries.folderStates.get<SmartCopiesState>();
}

/** The linked notes a badge press asks about, in the roll's note order. */
std::vector<int> linkedNotesToAsk (const RollContext& context, int badgeId)
{
    const auto& selection = context.state.selection;
    std::set<int> candidates { badgeId };
    if (selection.notes.contains (badgeId) || selection.primaryId == badgeId)
    {
        for (const int id : selection.notes)
            candidates.insert (id);
        // The primary note can be set without being in the selected set, so it is added on its
        // own.
        if (selection.primaryId >= 0)
            candidates.insert (selection.primaryId);
    }
    // Walking the model's notes gives their order and drops candidates that are in no group, so
    // the count in the question covers linked notes only.
    std::vector<int> linked;
    for (const auto& n : context.model.notes())
        if (n.groupId >= 1 && candidates.count (n.id) != 0)
            linked.push_back (n.id);
    return linked;
}

void askToUnlink (const RollContext& context, std::vector<int> ids)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return;
    auto& own = smartCopiesOf (context);
    // An earlier question still held is dismissed before its pointer is replaced below.
    dismissDialog (own.unlinkPrompt, *roll);
    own.unlinkPrompt = std::make_unique<uikit::ConfirmDialog> (*context.services.preferences, *context.services.themes, "Unlink Smart Copies", unlinkMessage ((int) ids.size()),
                                                               "Unlink", 0, "Cancel");
    // The answer comes after this function has returned, perhaps when the roll is gone: the
    // callback holds a bare pointer to the context and must check this handle before using it.
    const auto alive = context.host.lifetime();
    const auto* c = &context;
    own.unlinkPrompt->onResult = [alive, c, ids = std::move (ids)] (bool confirmed) {
        if (alive.expired())
            return;
        if (confirmed)
            unlink (*c, ids);
        if (auto* r = c->host.rollComponent())
            dismissDialog (smartCopiesOf (*c).unlinkPrompt, *r);
        c->host.repaintRoll();
    };
    own.unlinkPrompt->setBounds (roll->getLocalBounds());
    markRollDialog (*own.unlinkPrompt);
    roll->addAndMakeVisible (*own.unlinkPrompt);
    own.unlinkPrompt->toFront (true);
}
} // namespace

juce::String unlinkMessage (int count)
{
    return juce::String (count) + (count == 1 ? " note will break free and become independent."
                                              : " notes will break free and become independent.");
}

bool pressBadge (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    if (m.isPopupMenu() || m.isRightButtonDown() || m.isMiddleButtonDown() || m.isAnyModifierKeyDown())
        return false;
    const int badgeId = hits::groupBadgeAt (context.surface.geometry(), context.model.notes(), press.x, press.y);
    if (badgeId < 0)
        return false;
    // With no linked note among the candidates no question is shown, yet the badge still takes the
    // press.
    if (auto ids = linkedNotesToAsk (context, badgeId); ! ids.empty())
        askToUnlink (context, std::move (ids));
    return true;
}

bool unlink (const RollContext& context, const std::vector<int>& ids)
{
    context.model.syncNotes();
    return keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        model::NoteSequence::NoteList all;
        sequence.copyNotes (all);
        std::map<int, int> members; // group id -> notes still in it
        for (const auto& n : all)
            if (n.groupId > 0)
                ++members[n.groupId];
        // As a set, an id passed twice lowers its group's count only once.
        const std::set<int> freed (ids.begin(), ids.end());
        std::set<int> emptied;
        model::NoteSequence::NoteList changed;
        for (auto& n : all)
            if (freed.count (n.id) != 0 && n.groupId > 0)
            {
                // Counts what stays behind: with notes 1, 2 and 3 in group 5, freeing 1 and 2
                // leaves a count of 1, so the next loop frees 3 as well; freeing only 1 leaves 2
                // and 3 linked. The set beside it holds each group that lost a note, even if
                // members remain, so groups this call did not touch stay as they are.
                --members[n.groupId];
                emptied.insert (n.groupId);
                n.groupId = 0;
                changed.push_back (n);
            }
        // A group of one is no group.
        for (auto& n : all)
            if (n.groupId > 0 && emptied.count (n.groupId) != 0 && members[n.groupId] == 1)
            {
                n.groupId = 0;
                changed.push_back (n);
            }
        if (! changed.empty())
            sequence.replaceNotes (changed);
        return ! changed.empty();
    });
}

bool pressLinkedDuplicate (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isPopupMenu() || ! press.mods.isShiftDown() || brushpresses::highlightSelectHeld (context, press))
        return false;
    const int noteId = hits::noteIdAt (context, press.x, press.y);
    auto* sequence = keyedits::sequenceOf (context);
    if (noteId < 0 || sequence == nullptr)
        return false;
    const auto original = sequence->findNote (noteId);
    if (! original.has_value())
        return false;

    // Opened before the group id is ensured, so linking the original, adding the copy and the
    // later move share one transaction.
    auto transaction = std::make_unique<model::EditTransaction> (*sequence);
    auto copy = *original;
    // The copy was taken before the original was sure to have a group, so the id has to be set on
    // it here.
    copy.groupId = sequence->ensureGroupId (noteId);
    const int duplicateId = sequence->addNote (copy);
    transaction->publishStep();
    // The roll's own notes must include the duplicate before the selection and the gesture refer
    // to it.
    context.model.syncNotes();

    auto& selection = context.state.selection;
    selection.clear();
    selection.notes.insert (duplicateId);
    selection.primaryId = duplicateId;
    context.gestures.begin (context, std::make_unique<NoteMoveGesture> (context, duplicateId, press, std::move (transaction)));
    if (auto* roll = context.host.rollComponent())
        rollcursors::setCursorNow (*roll, rollcursors::of (context).move());
    context.host.repaintRoll();
    return true;
}

void registerSmartCopies (RollRegistries& r)
{
    r.presses.bind ("smartCopies", [] (const RollContext& context, const RollPress& press) {
        // The two never compete for a press: the first refuses popup-menu presses and modifier
        // keys, the second requires both.
        return pressBadge (context, press) || pressLinkedDuplicate (context, press);
    });
}
} // namespace glimmerkey::pianoroll::smartcopies
