/*
 * Keeps one press's open edit transaction, and the record of a provisional pitch curve made in it,
 * in a state shared through the folder registry. pressStarts clears what is left, open creates the
 * transaction on demand, and then either a gesture adopts it or pressEnds commits it. An adopting
 * gesture's commit needs beforeCommit ahead of it and closed after it, since those revert an
 * untouched curve and drop the record.
 */
#include "pianoroll/gestures/PressEdit.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollGestureSlot.h"

#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
/** The press's transaction until a gesture takes it, and which transaction carries the
    provisional curve until it closes. */
struct PressEditState
{
    std::unique_ptr<model::EditTransaction> pending;
    model::NoteSequence* sequence = nullptr;
    // Only compared by address, never dereferenced. The address still matches after adopt, because
    // moving the unique_ptr does not move the transaction itself.
    const model::EditTransaction* owner = nullptr;
    int noteId = -1;
    std::vector<model::PitchPoint> before, provisional;

    void forgetCurve() noexcept
    {
        owner = nullptr;
        noteId = -1;
        before.clear();
        provisional.clear();
    }
};

PressEditState& pressEditStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<PressEditState>();
}

void putBackUnusedCurve (PressEditState& s, model::NoteSequence& sequence)
{
    if (s.noteId < 0)
        return;
    // A curve that was changed since no longer equals the provisional one and is kept. For
    // example, an empty curve made into two flat points goes back to empty only while those two
    // points are unaltered.
    if (const auto note = sequence.findNote (s.noteId); note && note->pitchPoints == s.provisional)
        sequence.setPitchPoints (s.noteId, s.before);
}
} // namespace

namespace pressEdit
{
void pressStarts (const RollContext& context)
{
    auto& s = pressEditStateOf (context);
    if (s.pending != nullptr)
        s.pending->cancel();
    s.pending.reset();
    s.sequence = nullptr;
    // A gesture still running may have adopted the transaction, and its commit then needs the
    // curve record.
    if (! context.gestures.isActive())
        s.forgetCurve();
}

model::NoteSequence* open (const RollContext& context)
{
    auto& s = pressEditStateOf (context);
    if (s.pending == nullptr)
    {
        auto* sequence = context.model.model();
        if (sequence == nullptr)
            return nullptr;
        s.forgetCurve();
        s.sequence = sequence;
        s.pending = std::make_unique<model::EditTransaction> (*sequence);
        s.owner = s.pending.get();
    }
    return s.sequence;
}

bool setProvisionalCurve (const RollContext& context, int noteId, const std::vector<model::PitchPoint>& provisional)
{
    auto* sequence = open (context);
    const auto note = sequence != nullptr ? sequence->findNote (noteId) : std::nullopt;
    if (! note)
        return false;
    auto& s = pressEditStateOf (context);
    s.noteId = noteId;
    s.before = note->pitchPoints;
    sequence->setPitchPoints (noteId, provisional);
    // What the model keeps (it may order or tidy the points) is what "unused" compares against.
    const auto after = sequence->findNote (noteId);
    s.provisional = after ? after->pitchPoints : provisional;
    // The presses after this one read the roll's copy of the notes: it shows the curve at once.
    s.pending->publishStep();
    context.model.syncNotes();
    return true;
}

int provisionalNote (const RollContext& context) noexcept
{
    return pressEditStateOf (context).noteId;
}

std::unique_ptr<model::EditTransaction> adopt (const RollContext& context)
{
    auto& s = pressEditStateOf (context);
    if (s.pending == nullptr || s.sequence != context.model.model())
        return nullptr;
    // The owner and the curve record stay behind, so beforeCommit can still recognise the
    // transaction.
    s.sequence = nullptr;
    return std::move (s.pending);
}

void beforeCommit (const RollContext& context, model::NoteSequence& sequence, const model::EditTransaction* transaction)
{
    auto& s = pressEditStateOf (context);
    // Without the null test, a null transaction would match the null owner left when no curve
    // record is held.
    if (transaction != nullptr && transaction == s.owner)
        putBackUnusedCurve (s, sequence);
}

void closed (const RollContext& context, const model::EditTransaction* transaction) noexcept
{
    auto& s = pressEditStateOf (context);
    if (transaction != nullptr && transaction == s.owner)
        s.forgetCurve();
}

void pressEnds (const RollContext& context)
{
    auto& s = pressEditStateOf (context);
    if (s.pending == nullptr)
        return;
    auto transaction = std::move (s.pending);
    // The curve goes back before the commit, so the restoring write belongs to the same
    // transaction, and before forgetCurve, which erases the points it needs.
    if (s.sequence != nullptr)
        putBackUnusedCurve (s, *s.sequence);
    s.sequence = nullptr;
    s.forgetCurve();
    transaction->commit();
    context.model.syncNotes();
}
} // namespace pressEdit
} // namespace glimmerkey::pianoroll
