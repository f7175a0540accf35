/*
 * Carries one edit transaction from press to release, so a whole drag becomes a single undo step.
 * Each drag publishes what the derived step changed; end and handedOver commit, cancel rolls back,
 * and all three report the closing to pressEdit and refresh the roll. Once the transaction has
 * been taken or closed, isEditing is false and further calls do nothing.
 */
#include "pianoroll/gestures/EditingGesture.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/gestures/PressEdit.h"

namespace glimmerkey::pianoroll
{
EditingGesture::EditingGesture (const RollContext& context) : edited (context.model.model())
{
    // What the press edited before this gesture existed (a provisional curve) is part of its step.
    transaction = pressEdit::adopt (context);
    if (transaction == nullptr && edited != nullptr)
        transaction = std::make_unique<model::EditTransaction> (*edited);
}

// Without an adopted transaction the sequence stays null too, so sequence() never offers something
// that cannot be edited under a transaction.
EditingGesture::EditingGesture (const RollContext& context, std::unique_ptr<model::EditTransaction> adopted)
    : edited (adopted != nullptr ? context.model.model() : nullptr), transaction (std::move (adopted))
{
}

EditingGesture::~EditingGesture()
{
    // A gesture dropped without its release (the roll closing) keeps nothing half-made.
    if (transaction != nullptr)
        transaction->cancel();
}

bool EditingGesture::isEditing() const noexcept
{
    return transaction != nullptr && transaction->isOpen();
}

void EditingGesture::showStep (const RollContext& context) const
{
    context.model.syncNotes();
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void EditingGesture::publishNow (const RollContext& context)
{
    if (! isEditing())
        return;
    transaction->publishStep();
    showStep (context);
}

void EditingGesture::drag (const RollContext& context, const RollPress& press)
{
    if (! isEditing())
        return;
    // isEditing is asked again because step may have handed the transaction to another gesture,
    // leaving nothing here to publish.
    if (step (context, press) && isEditing())
    {
        transaction->publishStep();
        showStep (context);
    }
}

void EditingGesture::end (const RollContext& context, const RollPress& press)
{
    if (! isEditing())
        return;
    // The result of finish is not needed: the commit also covers edits from earlier drag steps.
    finish (context, press);
    if (isEditing())
    {
        pressEdit::beforeCommit (context, *edited, transaction.get());
        transaction->commit();
    }
    pressEdit::closed (context, transaction.get());
    transaction.reset();
    showStep (context);
}

void EditingGesture::cancel (const RollContext& context)
{
    if (! isEditing())
        return;
    transaction->cancel();
    // closed receives the pointer before reset destroys the transaction. The note copy is
    // refreshed before rolledBack, so an override sees the restored notes.
    pressEdit::closed (context, transaction.get());
    transaction.reset();
    showStep (context);
    rolledBack (context);
}

void EditingGesture::handedOver (const RollContext& context)
{
    // Usually the transaction went to the gesture that took over; one kept back keeps its edits.
    if (! isEditing())
        return;
    pressEdit::beforeCommit (context, *edited, transaction.get());
    transaction->commit();
    pressEdit::closed (context, transaction.get());
    transaction.reset();
    showStep (context);
}

std::unique_ptr<model::EditTransaction> EditingGesture::takeTransaction() noexcept
{
    // Clearing the sequence along with the transaction keeps a derived gesture from editing after
    // the handover.
    edited = nullptr;
    return std::move (transaction);
}
} // namespace glimmerkey::pianoroll
