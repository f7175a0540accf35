#include "pianoroll/sessions/EditSession.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

namespace glimmerkey::pianoroll
{
EditSession::EditSession (model::NoteSequence& sequence, NoteList snapshot)
    : target (&sequence), notes (std::move (snapshot))
{
}

void EditSession::restore()
{
    target->replaceNotes (notes);
}

void EditSession::preview (const Compute& compute, bool restoreFirst)
{
    auto result = compute != nullptr ? compute (notes) : notes;
    model::NoteSequence::BatchScope batch (*target);
    if (restoreFirst)
        target->replaceNotes (notes);
    target->replaceNotes (result);
    lastPreview = std::move (result);
    lastRestoredFirst = restoreFirst;
    previewed = true;
}

void EditSession::previewInto (const ComputeInto& compute, bool restoreFirst)
{
    // Half-written if the computation throws: nothing may write it again then.
    previewed = false;
    if (compute != nullptr)
        compute (notes, lastPreview);
    else
        lastPreview = notes;
    model::NoteSequence::BatchScope batch (*target);
    if (restoreFirst)
        target->replaceNotes (notes);
    target->replaceNotes (lastPreview);
    lastRestoredFirst = restoreFirst;
    previewed = true;
}

void EditSession::reapplyPreview()
{
    if (! previewed)
        return;
    model::NoteSequence::BatchScope batch (*target);
    if (lastRestoredFirst)
        target->replaceNotes (notes);
    target->replaceNotes (lastPreview);
}

void EditSession::apply (const Compute& compute, const std::function<void()>& alsoInStep)
{
    model::NoteSequence::BatchScope batch (*target);
    // Back to the notes of the opening first: the step's "before" must not hold a preview.
    restore();
    commitResult (compute, alsoInStep);
}

void EditSession::commitResult (const Compute& compute, const std::function<void()>& alsoInStep)
{
    const auto result = compute != nullptr ? compute (notes) : notes;
    model::NoteSequence::BatchScope batch (*target);
    model::EditTransaction step (*target);
    target->replaceNotes (result);
    if (alsoInStep)
        alsoInStep();
    step.commit();
}
} // namespace glimmerkey::pianoroll
