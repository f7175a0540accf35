#include "pianoroll/sessions/EditSession.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include <unordered_map>

namespace glimmerkey::pianoroll
{
namespace
{
using NotesById = std::unordered_map<int, const model::NoteData*>;

NotesById byId (const EditSession::NoteList& notes)
{
    NotesById index;
    index.reserve (notes.size());
    for (const auto& n : notes)
        index.emplace (n.id, &n);
    return index;
}

const model::NoteData* find (const NotesById& index, int id)
{
    const auto it = index.find (id);
    return it != index.end() ? it->second : nullptr;
}
} // namespace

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
    previewed = true;
}

void EditSession::stepAside()
{
    const auto now = target->copyNotes();
    const auto shown = byId (now);
    const auto written = previewed ? byId (lastPreview) : NotesById {};
    NoteList back;
    for (const auto& original : notes)
    {
        const auto* current = find (shown, original.id);
        if (current == nullptr || *current == original)
            continue;
        const auto* wrote = find (written, original.id);
        if (*current == (wrote != nullptr ? *wrote : original))
            back.push_back (original);
    }
    target->replaceNotes (back);
}

void EditSession::reapplyPreview()
{
    if (! previewed)
        return;
    const auto now = target->copyNotes();
    const auto shown = byId (now);
    const auto originals = byId (notes);
    NoteList again;
    for (const auto& result : lastPreview)
    {
        const auto* current = find (shown, result.id);
        const auto* original = find (originals, result.id);
        if (current != nullptr && (original == nullptr || *current == *original))
            again.push_back (result);
    }
    target->replaceNotes (again);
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
