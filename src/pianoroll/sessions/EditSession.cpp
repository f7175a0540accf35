#include "pianoroll/sessions/EditSession.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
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

/** `current`: the model's note now with the original's id; `wrote`: what the last preview wrote
    of it; `opening`: the cell that held it as opened (any may be null). */
Standing standingOf (const model::NoteData& original, const model::NoteData* current, const model::NoteData* wrote,
                     const model::NoteData* opening)
{
    if (current == nullptr)
        return Standing::gone;
    // The very cell that held it at opening holds it still, without comparing every curve.
    if (current == opening || *current == original)
        return Standing::asOpened;
    // The very cell the preview wrote is what it wrote, without comparing every curve.
    return wrote != nullptr && (wrote == current || *current == *wrote) ? Standing::asPreviewed : Standing::editedBeside;
}

NotePlaces::IdAt idsOf (const model::NoteCellList& cells)
{
    return [&cells] (std::size_t place) {
        const auto& cell = cells[place];
        return cell != nullptr ? cell->id : NotePlaces::noNote;
    };
}

NotePlaces::IdAt idsOf (const EditSession::NoteList& notes)
{
    return [&notes] (std::size_t place) { return notes[place].id; };
}

NotePlaces::IdAt idsOf (const std::vector<int>& ids)
{
    return [&ids] (std::size_t place) { return ids[place]; };
}
} // namespace

EditSession::EditSession (model::NoteSequence& sequence, NoteList snapshot)
    : target (&sequence), held (std::make_shared<NoteList> (std::move (snapshot)))
{
}

EditSession::~EditSession()
{
    struct HeldNotes
    {
        std::shared_ptr<NoteList> snapshot;
        std::vector<model::NoteCellList::Cell> openingCells;
        NoteList lastPreview, workspace;
        std::shared_ptr<const model::NoteCellList> writtenCells;
    };
    try
    {
        model::LateRelease::shared().release (HeldNotes { std::move (held), std::move (openingCells), std::move (lastPreview),
                                                          std::move (workspace), std::move (writtenCells) });
    }
    catch (const std::bad_alloc&)
    {
        // No room to hand them over: they are freed here, as the members go.
    }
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
        // The cells that held the notes as opened hold them no longer.
        openingCells.clear();
    }
    followsEdits = true;
}

void EditSession::knowOpeningCells (std::vector<model::NoteCellList::Cell> cells)
{
    if (cells.size() == held->size())
        openingCells = std::move (cells);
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
    lookAtWritten();
    for (const auto slot : notWritten)
    {
        if (slot >= held->size())
            continue;
        const auto& original = (*held)[slot];
        const auto current = target->findNote (original.id);
        if (! current)
        {
            left.insert (original.id);
            continue;
        }
        if (*current == original)
            continue;
        // A step that swapped its result in wrote every note of it, so the notes it did not write
        // are none of the result's: nothing to compare them with.
        const auto* wrote = writtenCells != nullptr ? nullptr : writtenOfSnapshot (slot);
        if (wrote == nullptr || ! (*current == *wrote))
            left.insert (original.id);
    }
    return left;
}

std::unordered_set<int> EditSession::notesLeftAloneByCopy() const
{
    const auto now = target->shareNoteCells();
    lookAt (*now);
    std::unordered_set<int> left;
    for (std::size_t slot = 0; slot < held->size(); ++slot)
    {
        const auto& original = (*held)[slot];
        const auto place = placeOfSnapshot (slot);
        const auto* current = place != NotePlaces::none ? (*now)[place].get() : nullptr;
        const auto standing = standingOf (original, current, writtenOfSnapshot (slot), openingCellOf (slot));
        if (standing == Standing::asOpened)
            rememberOpeningCell (slot, place);
        if (standing == Standing::gone || standing == Standing::editedBeside)
            left.insert (original.id);
    }
    lookingAt = nullptr;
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
    for (std::size_t slot = 0; slot < held->size(); ++slot)
        if (const int id = (*held)[slot].id;
            leftAlone.count (id) != 0 || (! restoreFirst && ! std::binary_search (resultIds.begin(), resultIds.end(), id)))
            notWritten.push_back (slot);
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
    writeKeepingTheLastRecord ([&] {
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
    });
}

template <typename Write>
void EditSession::writeKeepingTheLastRecord (Write&& write)
{
    // A step refused for lack of memory leaves the sequence as the last step wrote it (a refused
    // publish puts back what plays). A record of that step held in its cells still tells what
    // it wrote then; without it every note that step wrote would look edited beside the dialog,
    // and no later preview (nor Cancel) would touch them again. Copied before anything changes.
    const bool recordInCells = previewed && previewHeldInCells();
    auto keptIds = recordInCells ? writtenIds : std::vector<int> {};
    auto keptCells = writtenCells;
    // Half-written if the step throws: nothing may write it again then.
    previewed = false;
    try
    {
        write();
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

void EditSession::previewChanged (const ComputeChanged& compute)
{
    ChangedNotes changed;
    const auto leftAlone = notesLeftAlone();
    // Nothing is written while the step computes: a computation that runs out of memory leaves
    // the last preview and its record as they were.
    compute (*held, changed);
    const auto count = std::min (changed.order.size(), changed.made.size());
    const auto noteOf = [this, &changed] (std::size_t k) -> const model::NoteData& {
        return changed.made[k] != nullptr ? *changed.made[k] : (*held)[changed.order[k]];
    };
    const auto now = target->shareNoteCells();
    std::vector<std::size_t> places;
    bool anyGone = now == nullptr;
    if (! followsEdits && leftAlone.empty() && now != nullptr)
    {
        writtenInSequence.lookIn (now->size(), idsOf (*now));
        places.reserve (count);
        for (std::size_t k = 0; k < count && ! anyGone; ++k)
        {
            places.push_back (writtenInSequence.find (k, noteOf (k).id));
            anyGone = places.back() == NotePlaces::none || (*now)[places.back()] == nullptr;
        }
    }
    // A note edited beside the session is not written, and one gone needs the result to stand
    // in for it: such a step writes a list of the result, as every step did.
    if (followsEdits || ! leftAlone.empty() || anyGone)
    {
        previewInto (
            [&] (const NoteList&, NoteList& result) {
                result.clear();
                result.reserve (count);
                for (std::size_t k = 0; k < count; ++k)
                    result.push_back (noteOf (k));
            },
            false);
        return;
    }

    writeKeepingTheLastRecord ([&] { shareChangedCells (changed, *now, places); });
}

void EditSession::shareChangedCells (ChangedNotes& changed, const model::NoteCellList& now, const std::vector<std::size_t>& places)
{
    const auto count = places.size();
    std::vector<std::size_t> at;
    std::vector<model::NoteCellList::Cell> cells;
    at.reserve (count);
    cells.reserve (count);
    writtenIds.clear();
    writtenIds.reserve (count);
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto slot = changed.order[k];
        const auto& current = now[places[k]];
        writtenIds.push_back ((*held)[slot].id);
        if (auto& made = changed.made[k]; made != nullptr)
        {
            // Holding it already (a note the step leaves where the last one put it keeps its cell).
            if (! (*current == *made))
            {
                at.push_back (places[k]);
                cells.push_back (std::move (made));
            }
            continue;
        }
        // As opened: its cell at opening goes back, or, not known, a copy of the snapshot's.
        const auto& original = (*held)[slot];
        const auto* opening = openingCellOf (slot);
        if (current.get() == opening || *current == original)
            continue;
        at.push_back (places[k]);
        cells.push_back (opening != nullptr ? openingCells[slot] : std::make_shared<model::NoteData> (original));
    }
    writtenCells.reset();
    const auto versionBefore = target->version();
    {
        model::NoteSequence::BatchScope batch (*target);
        if (! cells.empty())
            target->shareCellsAt (at, cells);
        batch.end();
    }
    // The cells hold the notes as written; the roll's next sync shares the same list.
    writtenCells = target->shareNoteCells();
    lastPreview.clear();
    NoteList().swap (workspace);
    auto resultIds = writtenIds;
    std::sort (resultIds.begin(), resultIds.end());
    rememberWrite ({}, false, resultIds, target->version() != versionBefore);
}

bool EditSession::previewHeldInCells() const noexcept
{
    return writtenCells != nullptr && lastPreview.empty() && ! writtenIds.empty();
}

std::size_t EditSession::writtenCount() const noexcept
{
    return previewHeldInCells() ? writtenIds.size() : lastPreview.size();
}

const model::NoteData* EditSession::writtenAt (std::size_t k) const
{
    if (! previewHeldInCells())
        return &lastPreview[k];
    // The cell the step wrote, or the result's own note where the swap skipped it. A plain
    // preview keeps no result, and its write skipped only a note gone from the sequence.
    if (const auto place = writtenInCells.find (k, writtenIds[k]); place != NotePlaces::none)
        return (*writtenCells)[place].get();
    return k < workspace.size() ? &workspace[k] : nullptr;
}

void EditSession::lookAtWritten() const
{
    if (previewHeldInCells())
    {
        writtenInCells.lookIn (writtenCells->size(), idsOf (*writtenCells));
        snapshotInWritten.lookIn (writtenIds.size(), idsOf (writtenIds));
    }
    else
        snapshotInWritten.lookIn (lastPreview.size(), idsOf (lastPreview));
    writtenInSnapshot.lookIn (held->size(), idsOf (*held));
}

void EditSession::lookAt (const model::NoteCellList& now) const
{
    lookingAt = &now;
    snapshotInSequence.lookIn (now.size(), idsOf (now));
    writtenInSequence.lookIn (now.size(), idsOf (now));
    lookAtWritten();
}

std::size_t EditSession::placeOfSnapshot (std::size_t slot) const
{
    return snapshotInSequence.find (slot, (*held)[slot].id);
}

void EditSession::rememberOpeningCell (std::size_t slot, std::size_t place) const
{
    if (openingCells.size() != held->size())
        openingCells.resize (held->size());
    if (const auto& cell = (*lookingAt)[place]; openingCells[slot] != cell)
        openingCells[slot] = cell;
}

const model::NoteData* EditSession::openingCellOf (std::size_t slot) const noexcept
{
    return slot < openingCells.size() ? openingCells[slot].get() : nullptr;
}

const model::NoteCellList::Cell* EditSession::writtenCellAt (std::size_t k) const
{
    if (! previewHeldInCells())
        return nullptr;
    const auto place = writtenInCells.find (k, writtenIds[k]);
    return place != NotePlaces::none ? &(*writtenCells)[place] : nullptr;
}

void EditSession::writeBack (const NoteList& copies, std::vector<std::size_t>& places, std::vector<model::NoteCellList::Cell>& cells)
{
    model::NoteSequence::BatchScope batch (*target);
    // The copies first: writing them reads the sequence's own list of notes, which would first
    // copy in every note that the cells below hand over.
    target->replaceNotes (copies);
    if (! cells.empty())
        target->shareCellsAt (places, cells);
    batch.end();
}

const model::NoteData* EditSession::writtenOfSnapshot (std::size_t slot) const
{
    if (! previewed)
        return nullptr;
    const auto k = snapshotInWritten.find (slot, (*held)[slot].id);
    return k != NotePlaces::none ? writtenAt (k) : nullptr;
}

const EditSession::NoteList& EditSession::shownPreview() const
{
    if (! previewHeldInCells())
        return lastPreview;
    lookAtWritten();
    NoteList made;
    made.reserve (writtenIds.size());
    for (std::size_t k = 0; k < writtenIds.size(); ++k)
        if (const auto* note = writtenAt (k))
            made.push_back (*note);
    lastPreview.swap (made);
    return lastPreview;
}

void EditSession::stepAside()
{
    writtenKnown = false; // written beside the preview steps
    // Read from the cells (the sequence's and those the last step wrote), each note found where
    // the last look found it: a session over a whole big sketch copies only the notes it writes
    // back, and builds no index of them.
    const auto now = target->shareNoteCells();
    lookAt (*now);
    // A note whose cell at opening is known gets that cell back; only the others are copied.
    std::vector<std::size_t> back, places;
    std::vector<model::NoteCellList::Cell> cells;
    bool anyLeftAlone = false;
    for (std::size_t slot = 0; slot < held->size(); ++slot)
    {
        const auto& original = (*held)[slot];
        const auto place = placeOfSnapshot (slot);
        const auto* current = place != NotePlaces::none ? (*now)[place].get() : nullptr;
        const auto standing = standingOf (original, current, writtenOfSnapshot (slot), openingCellOf (slot));
        if (standing == Standing::asOpened)
            rememberOpeningCell (slot, place);
        else if (standing == Standing::asPreviewed && openingCellOf (slot) != nullptr)
        {
            places.push_back (place);
            cells.push_back (openingCells[slot]);
        }
        else if (standing == Standing::asPreviewed)
            back.push_back (slot);
        else
            anyLeftAlone = anyLeftAlone || standing == Standing::editedBeside;
    }
    lookingAt = nullptr;
    // Written over a note that holds it already or that is gone, the snapshot changes nothing:
    // with no note edited beside, the whole snapshot goes back without a copy of it.
    if (! anyLeftAlone && cells.empty())
    {
        if (! back.empty())
            target->replaceNotes (*held);
        return;
    }
    NoteList notes;
    notes.reserve (back.size());
    for (const auto slot : back)
        notes.push_back ((*held)[slot]);
    writeBack (notes, places, cells);
}

void EditSession::reapplyPreview()
{
    writtenKnown = false; // written beside the preview steps
    if (! previewed)
        return;
    const auto now = target->shareNoteCells();
    lookAt (*now);
    std::vector<std::size_t> again, againAt;
    bool anyLeftAlone = false;
    for (std::size_t k = 0; k < writtenCount(); ++k)
    {
        const auto* written = writtenAt (k);
        if (written == nullptr)
            continue; // gone from the sequence when it was written: nothing to write again
        const auto& result = *written;
        const auto place = writtenInSequence.find (k, result.id);
        const auto* current = place != NotePlaces::none ? (*now)[place].get() : nullptr;
        if (current == nullptr)
            continue; // gone: written, it would be skipped
        const auto slot = writtenInSnapshot.find (k, result.id);
        const auto* original = slot != NotePlaces::none ? &(*held)[slot] : nullptr;
        if (original != nullptr && current != openingCellOf (slot) && ! (*current == *original))
            anyLeftAlone = true; // the change in between gave it other content: it keeps it
        else if (current != written && ! (*current == result))
        {
            again.push_back (k);
            againAt.push_back (place);
        }
    }
    lookingAt = nullptr;
    if (again.empty())
        return;
    // Every note written again (the rest hold it already): the preview's own list, uncopied.
    if (! anyLeftAlone && ! previewHeldInCells())
    {
        target->replaceNotes (lastPreview);
        return;
    }
    // What the preview wrote into the sequence's cells goes back as those very cells.
    NoteList notes;
    std::vector<std::size_t> places;
    std::vector<model::NoteCellList::Cell> cells;
    for (std::size_t i = 0; i < again.size(); ++i)
    {
        if (const auto* cell = writtenCellAt (again[i]))
        {
            places.push_back (againAt[i]);
            cells.push_back (*cell);
        }
        else
            notes.push_back (*writtenAt (again[i]));
    }
    writeBack (notes, places, cells);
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
    auto result = compute != nullptr ? compute (*held) : *held;
    {
        model::NoteSequence::BatchScope batch (*target);
        model::EditTransaction step (*target);
        writeResult (result);
        if (alsoInStep)
            alsoInStep();
        step.commit();
    }
    // Its notes are in the sequence now (or its cells were shared): freeing a copy of a whole
    // big selection is left to the release thread.
    model::LateRelease::releaseOrDestroy (std::move (result));
}

void EditSession::writeResult (const NoteList& result)
{
    if (followsEdits || ! previewHeldInCells())
    {
        target->replaceNotes (result);
        return;
    }
    // Apply with the settings the dialog shows keeps what its last preview wrote: each note of
    // the result that preview wrote as well takes the cell it made, instead of a copy of the note
    // and a new cell. The result comes in the order the preview's did.
    const auto now = target->shareNoteCells();
    lookAt (*now);
    std::vector<std::size_t> copied, places;
    std::vector<model::NoteCellList::Cell> cells;
    for (std::size_t k = 0; k < result.size(); ++k)
    {
        const auto& note = result[k];
        const auto* cell = k < writtenIds.size() && writtenIds[k] == note.id ? writtenCellAt (k) : nullptr;
        const auto place = cell != nullptr ? writtenInSequence.find (k, note.id) : NotePlaces::none;
        if (place == NotePlaces::none || ! (**cell == note))
            copied.push_back (k);
        else if ((*now)[place] != *cell)
        {
            places.push_back (place);
            cells.push_back (*cell);
        }
    }
    lookingAt = nullptr;
    if (cells.empty() && copied.size() == result.size())
    {
        target->replaceNotes (result);
        return;
    }
    NoteList notes;
    notes.reserve (copied.size());
    for (const auto k : copied)
        notes.push_back (result[k]);
    writeBack (notes, places, cells);
}
} // namespace glimmerkey::pianoroll
