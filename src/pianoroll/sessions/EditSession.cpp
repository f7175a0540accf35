#include "pianoroll/sessions/EditSession.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

/** The sequence's notes now by id, read from its cells: no note is copied. `cells` must outlive
    the index. */
NotesById byId (const model::NoteCellList& cells)
{
    NotesById index;
    index.reserve (cells.size());
    for (const auto& cell : cells)
        if (cell != nullptr)
            index.emplace (cell->id, cell.get());
    return index;
}

/** The ids of the notes, sorted. */
std::vector<int> sortedIds (const EditSession::NoteList& notes)
{
    std::vector<int> ids;
    ids.reserve (notes.size());
    for (const auto& n : notes)
        ids.push_back (n.id);
    std::sort (ids.begin(), ids.end());
    return ids;
}

/** Where a note of the session stands in the model now. */
enum class Standing
{
    gone,
    asOpened,     ///< holds the snapshot's copy
    asPreviewed,  ///< holds what the last preview wrote
    editedBeside  ///< holds neither: the user (or an undo) changed it beside the session
};

/** `shown` indexes the model's notes now, `written` the last preview's (empty before one). */
Standing standingOf (const model::NoteData& original, const NotesById& shown, const NotesById& written)
{
    const auto* current = find (shown, original.id);
    if (current == nullptr)
        return Standing::gone;
    if (*current == original)
        return Standing::asOpened;
    const auto* wrote = find (written, original.id);
    // The very cell the preview wrote is what it wrote, without comparing every curve.
    return wrote != nullptr && (wrote == current || *current == *wrote) ? Standing::asPreviewed : Standing::editedBeside;
}
} // namespace

EditSession::EditSession (model::NoteSequence& sequence, NoteList snapshot)
    : target (&sequence), held (std::make_shared<NoteList> (std::move (snapshot)))
{
}

void EditSession::amendSnapshot (const std::function<void (NoteList&)>& edit)
{
    if (edit)
    {
        // Someone still reads the snapshot as it was (a job over it): the edit goes into a list of
        // the session's own, and the one they read stays as it was.
        if (held.use_count() > 1)
            held = std::make_shared<NoteList> (std::as_const (*held));
        edit (*held);
    }
    followsEdits = true;
}

void EditSession::restore()
{
    writtenKnown = false; // written beside the preview steps
    target->replaceNotes (*held);
}

void EditSession::giveBack()
{
    if (followsEdits)
        restore();
    else
        stepAside();
}

std::unordered_set<int> EditSession::notesLeftAlone() const
{
    if (followsEdits)
        return {};
    // Nothing was written since the last step wrote: the notes it wrote hold what it wrote (they
    // stand as opened or as previewed), so only the few it did not write are looked up, instead
    // of copying every note of the sequence.
    constexpr std::size_t fewEnoughToLookUp = 32;
    if (! previewed || ! writtenKnown || target->version() != writtenVersion || notWritten.size() > fewEnoughToLookUp)
        return notesLeftAloneByCopy();
    std::unordered_set<int> left;
    if (notWritten.empty())
        return left;
    const auto originals = byId (*held);
    // A step that swapped its result in wrote every note of it, so the notes it did not write
    // are none of the result's: nothing to compare them with, and the record need not be made.
    const auto written = writtenCells != nullptr ? NotesById {} : byId (lastPreview);
    for (const int id : notWritten)
    {
        const auto* original = find (originals, id);
        if (original == nullptr)
            continue;
        const auto current = target->findNote (id);
        if (! current)
        {
            left.insert (id);
            continue;
        }
        if (*current == *original)
            continue;
        const auto* wrote = find (written, id);
        if (wrote == nullptr || ! (*current == *wrote))
            left.insert (id);
    }
    return left;
}

std::unordered_set<int> EditSession::notesLeftAloneByCopy() const
{
    const auto now = target->shareNoteCells();
    const auto shown = byId (*now);
    const auto written = previewed ? writtenById() : NotesById {};
    std::unordered_set<int> left;
    for (const auto& original : *held)
        if (const auto standing = standingOf (original, shown, written); standing == Standing::gone || standing == Standing::editedBeside)
            left.insert (original.id);
    return left;
}

void EditSession::writeOver (const std::unordered_set<int>& leftAlone, bool restoreFirst, const NoteList& result)
{
    const auto without = [&leftAlone] (const NoteList& list) {
        NoteList kept;
        kept.reserve (list.size());
        for (const auto& n : list)
            if (leftAlone.count (n.id) == 0)
                kept.push_back (n);
        return kept;
    };
    // Not `leftAlone.empty() ? list : without (list)`: a conditional with a copy on one side is
    // a copy on both, and a preview step would copy every note it writes once more.
    const auto write = [this, &leftAlone, &without] (const NoteList& list) {
        if (leftAlone.empty())
            target->replaceNotes (list);
        else
            target->replaceNotes (without (list));
    };
    const auto versionBefore = target->version();
    {
        model::NoteSequence::BatchScope batch (*target);
        if (restoreFirst)
            write (*held);
        write (result);
        // A preview whose publish finds no memory is not remembered as written (the notes went
        // back to what plays); the caller refuses it.
        batch.end();
    }
    rememberWrite (leftAlone, restoreFirst, restoreFirst ? std::vector<int> {} : sortedIds (result), target->version() != versionBefore);
}

void EditSession::rememberWrite (const std::unordered_set<int>& leftAlone, bool restoreFirst,
                                 const std::vector<int>& resultIds, bool published)
{
    // Only a write that published is known to be in the sequence: inside an outer batch it
    // publishes later, and edits after it would not move the version either.
    writtenVersion = target->version();
    writtenKnown = published;
    notWritten.clear();
    // With the snapshot written first, a note the result leaves out holds the snapshot's copy.
    for (const auto& original : *held)
        if (leftAlone.count (original.id) != 0
            || (! restoreFirst && ! std::binary_search (resultIds.begin(), resultIds.end(), original.id)))
            notWritten.push_back (original.id);
}

void EditSession::preview (const Compute& compute, bool restoreFirst)
{
    auto result = compute != nullptr ? compute (*held) : *held;
    const auto leftAlone = notesLeftAlone();
    writeOver (leftAlone, restoreFirst, result);
    previewed = true;
    if (followsEdits || ! leftAlone.empty())
    {
        writtenCells.reset();
        lastPreview = std::move (result);
        return;
    }
    // Every note of the result was written, so the sequence's cells now hold what the step
    // wrote: they are its record, and the result itself is let go of. Kept as a list beside
    // them, a preview over a whole big sketch held its notes twice (the snapshot and this).
    writtenIds.clear();
    writtenIds.reserve (result.size());
    for (const auto& n : result)
        writtenIds.push_back (n.id);
    writtenCells = target->shareNoteCells();
    lastPreview.clear();
    // Nothing of the result is kept to stand in for a note the write skipped as gone.
    workspace.clear();
}

void EditSession::previewInto (const ComputeInto& compute, bool restoreFirst)
{
    // Taken before the computation overwrites the last preview it compares with.
    const auto leftAlone = notesLeftAlone();
    // A step refused for lack of memory leaves the sequence as the last step wrote it (a refused
    // publish puts back what plays). A record of that step held in its cells still tells what
    // it wrote then; without it every note that step wrote would look edited beside the dialog,
    // and no later preview (nor Cancel) would touch them again. Copied before anything changes.
    const bool recordInCells = previewed && previewHeldInCells();
    auto keptIds = recordInCells ? writtenIds : std::vector<int> {};
    auto keptCells = writtenCells;
    // Half-written if the computation throws: nothing may write it again then.
    previewed = false;
    try
    {
        if (compute != nullptr)
            compute (*held, workspace);
        else
            workspace = *held;
        // A session that follows the edits writes notes that may be gone, and a note left alone
        // is not written: the record of such a step is the result itself.
        if (! followsEdits && leftAlone.empty())
            exchangeInto (restoreFirst);
        else
        {
            writtenCells.reset();
            lastPreview.swap (workspace);
            writeOver (leftAlone, restoreFirst, lastPreview);
        }
    }
    catch (const std::bad_alloc&)
    {
        if (recordInCells && target->version() == writtenVersion)
        {
            writtenIds = std::move (keptIds);
            writtenCells = std::move (keptCells);
            lastPreview.clear();
            previewed = true;
        }
        throw;
    }
    previewed = true;
}

void EditSession::exchangeInto (bool restoreFirst)
{
    // The ids are taken before the swap hands the notes over.
    writtenIds.clear();
    writtenIds.reserve (workspace.size());
    for (const auto& n : workspace)
        writtenIds.push_back (n.id);
    writtenCells.reset();
    const auto versionBefore = target->version();
    {
        model::NoteSequence::BatchScope batch (*target);
        if (restoreFirst)
            target->replaceNotes (*held);
        target->exchangeNotes (workspace);
        batch.end();
    }
    // The cells hold the notes as written; the roll's next sync shares the same list.
    writtenCells = target->shareNoteCells();
    lastPreview.clear();
    auto resultIds = writtenIds;
    std::sort (resultIds.begin(), resultIds.end());
    rememberWrite ({}, restoreFirst, resultIds, target->version() != versionBefore);
}

bool EditSession::previewHeldInCells() const noexcept
{
    return writtenCells != nullptr && lastPreview.empty() && ! writtenIds.empty();
}

const model::NoteData* EditSession::writtenAt (const std::unordered_map<int, const model::NoteData*>& cellOf, std::size_t k) const
{
    if (const auto* cell = find (cellOf, writtenIds[k]))
        return cell;
    // A note the swap skipped is still the result's; a plain preview keeps no result, and the
    // write skipped only a note gone from the sequence.
    return k < workspace.size() ? &workspace[k] : nullptr;
}

template <typename Visit>
void EditSession::forEachWritten (Visit&& visit) const
{
    if (! previewHeldInCells())
    {
        for (const auto& n : lastPreview)
            visit (n);
        return;
    }
    // What shownPreview() would copy, read where it is: the cells the step wrote, and the
    // result's own note where the swap skipped it.
    const auto cellOf = byId (*writtenCells);
    for (std::size_t k = 0; k < writtenIds.size(); ++k)
        if (const auto* note = writtenAt (cellOf, k))
            visit (*note);
}

NotesById EditSession::writtenById() const
{
    NotesById index;
    index.reserve (previewHeldInCells() ? writtenIds.size() : lastPreview.size());
    forEachWritten ([&index] (const model::NoteData& n) { index.emplace (n.id, &n); });
    return index;
}

const EditSession::NoteList& EditSession::shownPreview() const
{
    if (! previewHeldInCells())
        return lastPreview;
    std::unordered_map<int, const model::NoteData*> cellOf;
    cellOf.reserve (writtenCells->size());
    for (std::size_t i = 0; i < writtenCells->size(); ++i)
        if (const auto& cell = (*writtenCells)[i]; cell != nullptr)
            cellOf.emplace (cell->id, cell.get()); // the first of an id, as the write found it
    lastPreview.reserve (writtenIds.size());
    for (std::size_t k = 0; k < writtenIds.size(); ++k)
        if (const auto* note = writtenAt (cellOf, k))
            lastPreview.push_back (*note);
    return lastPreview;
}

void EditSession::stepAside()
{
    writtenKnown = false; // written beside the preview steps
    // Read from the cells (the sequence's and those the last step wrote): a session over a whole
    // big sketch copies only the notes it writes back.
    const auto now = target->shareNoteCells();
    const auto shown = byId (*now);
    const auto written = previewed ? writtenById() : NotesById {};
    NoteList back;
    for (const auto& original : *held)
        if (standingOf (original, shown, written) == Standing::asPreviewed)
            back.push_back (original);
    target->replaceNotes (back);
}

void EditSession::reapplyPreview()
{
    writtenKnown = false; // written beside the preview steps
    if (! previewed)
        return;
    const auto now = target->shareNoteCells();
    const auto shown = byId (*now);
    const auto originals = byId (*held);
    NoteList again;
    forEachWritten ([&] (const model::NoteData& result) {
        const auto* current = find (shown, result.id);
        const auto* original = find (originals, result.id);
        if (current != nullptr && (original == nullptr || *current == *original))
            again.push_back (result);
    });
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
    writtenKnown = false; // written beside the preview steps
    const auto result = compute != nullptr ? compute (*held) : *held;
    model::NoteSequence::BatchScope batch (*target);
    model::EditTransaction step (*target);
    target->replaceNotes (result);
    if (alsoInStep)
        alsoInStep();
    step.commit();
}
} // namespace glimmerkey::pianoroll
