#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/sessions/NotePlaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
/** The model side of one edit-dialog session: the notes it works on, copied with their ids when
    it opened, and the ways it writes them into its sequence while it is open.

    The snapshot is the only source of truth: every preview and the result are computed from it,
    and every restore writes it back. Writing is by id, and a session never adds or removes notes:
    a note deleted since the session opened is skipped, notes added since are left alone. A preview
    is real model content (playback plays it) but records no undo step; only keeping the result
    records one. Message thread only. */
class EditSession
{
public:
    using NoteList = std::vector<model::NoteData>;
    /** The session's notes computed from its snapshot: copies that carry their ids. */
    using Compute = std::function<NoteList (const NoteList& snapshot)>;
    /** The same written over `result`, which holds notes of an earlier step (or nothing): its
        notes are assigned over, so a preview step that rewrites thousands of notes keeps their
        storage. Their content is no earlier result: write every note of the new one. */
    using ComputeInto = std::function<void (const NoteList& snapshot, NoteList& result)>;

    /** A step's result told as changes to the snapshot: `order` holds the snapshot's places in
        the result's order (each note once), and `made` beside it each note as the step makes it,
        in a cell of its own, or null where the step leaves the snapshot's note as it is. */
    struct ChangedNotes
    {
        std::vector<std::size_t> order;
        std::vector<std::shared_ptr<model::NoteData>> made;
    };
    using ComputeChanged = std::function<void (const NoteList& snapshot, ChangedNotes& changed)>;

    EditSession (model::NoteSequence& sequence, NoteList snapshot);
    /** The notes it holds (a whole big selection, several times over) are freed on the release
        thread: a dialog closing over 200,000 notes would otherwise wait for every block. */
    ~EditSession();
    EditSession (const EditSession&) = delete;
    EditSession& operator= (const EditSession&) = delete;

    model::NoteSequence& sequence() const noexcept { return *target; }
    const NoteList& snapshot() const noexcept { return *held; }
    /** The snapshot itself, shared: a job away from the message thread reads the notes through
        it without a copy of its own. What it holds never changes while it is held; an amended
        snapshot becomes a list of its own first (amendSnapshot). */
    std::shared_ptr<const NoteList> sharedSnapshot() const noexcept { return held; }
    bool isEmpty() const noexcept { return held->empty(); }

    /** The sequence's cells the snapshot was copied from, parallel to it (a null where one is
        not known): the first preview then tells a note still as opened by its very cell, instead
        of comparing it, curves and all, with its copy; over a whole big selection that compare was
        a large part of opening a dialog. A list of another length is ignored. */
    void knowOpeningCells (std::vector<model::NoteCellList::Cell> cells);

    /** Writes the whole snapshot back, so its notes are as they were when the session opened,
        edits made beside it included (for a session whose previews bypass preview()); one
        publish, no undo step. A dialog's Cancel uses stepAside(). */
    void restore();

    /** Writes a result computed from the snapshot in one batch: one publish, no undo step. With
        `restoreFirst` the snapshot is written back first inside the same batch, so the notes a
        result leaves out return to their state at opening. A note edited beside the session
        since the last preview (moved, nudged, deleted: it holds neither the snapshot's copy nor
        what the last preview wrote) is left as the user made it, unless the session follows the
        edits itself (amendSnapshot). */
    void preview (const Compute& compute, bool restoreFirst);
    /** preview() with the result computed over the last preview's notes. */
    void previewInto (const ComputeInto& compute, bool restoreFirst);
    /** A step that writes every note of the snapshot (the snapshot is not written first), its
        result computed as changes to it: each note the step changes goes into the sequence in the
        cell made for it, and a note it leaves as opened gets back its cell at opening. Only the
        notes that change are copied, and no list of every note is made: over a whole big
        selection that list, one block of every note and a copy of each one's curves, was what
        opening the dialog waited for near the address-space cap. With notes edited or deleted
        beside the session, or a session that follows the edits, the result is written as
        previewInto() writes it. */
    void previewChanged (const ComputeChanged& compute);

    /** Carries edits made beside the session (the user working in the roll while its dialog is
        open) into the snapshot, so that restoring it and keeping a result leave them in place. A
        session that does so follows the edits itself: from then on its previews write every note
        and giveBack() writes the whole snapshot. */
    void amendSnapshot (const std::function<void (NoteList&)>& edit);

    /** The dialog is cancelled or opened again: stepAside(), so a note edited beside it keeps the
        edit; restore() for a session that follows the edits itself. */
    void giveBack();

    /** The notes the last preview wrote (empty before the first): what the model holds of the
        session's notes unless something else edited them since. */
    const NoteList& previewedNotes() const { return shownPreview(); }

    /** Steps aside for a change of the whole sequence (an undo, a redo, another session's
        Apply): writes the snapshot back over the notes that still show what the session wrote
        (its last preview, or the snapshot), and leaves a note edited beside the session as it
        is, so the change sees the edit and an undo step records it. One publish, no undo step. */
    void stepAside();

    /** Writes the last preview again after stepAside(), over the notes that hold the snapshot
        now: a note the change in between gave other content (an undo of an edit made beside the
        session) keeps it. One publish, no undo step. */
    void reapplyPreview();

    /** Keeps a result as exactly one undo step whose "before" holds the notes as they were when
        the session opened: the snapshot goes back first, then commitResult(). One publish. */
    void apply (const Compute& compute, const std::function<void()>& alsoInStep = {});

    /** Writes a result computed from the snapshot inside one transaction together with whatever
        `alsoInStep` changes: one undo step (none when nothing changed), whose "before" is the
        sequence as it is now. The caller has put the snapshot back first. */
    void commitResult (const Compute& compute, const std::function<void()>& alsoInStep = {});

private:
    /** The ids of the snapshot's notes edited beside the session or deleted since it last wrote. */
    std::unordered_set<int> notesLeftAlone() const;
    /** notesLeftAlone() by the old walk over a copy of every note of the sequence. */
    std::unordered_set<int> notesLeftAloneByCopy() const;
    void writeOver (const std::unordered_set<int>& leftAlone, bool restoreFirst, const NoteList& result);
    /** commitResult()'s write of the result over the snapshot's notes. */
    void writeResult (const NoteList& result);
    /** `resultIds`: the result's ids, sorted (none needed when the snapshot was written first). */
    void rememberWrite (const std::unordered_set<int>& leftAlone, bool restoreFirst, const std::vector<int>& resultIds, bool published);
    /** A previewInto() step that writes every note of its result: the result is swapped into the
        sequence, and what it wrote is kept as the sequence's cells of those notes. */
    void exchangeInto (bool restoreFirst);
    /** previewChanged()'s write: the cells of the notes that differ from what the sequence's
        cells `now` hold go in at their places (`places`, parallel to the result) in one publish. */
    void shareChangedCells (ChangedNotes& changed, const model::NoteCellList& now, const std::vector<std::size_t>& places);
    /** Runs a preview's write; when it runs out of memory, the last step's record in its cells is
        kept (the sequence is as that step wrote it) and the refusal passes on. */
    template <typename Write>
    void writeKeepingTheLastRecord (Write&& write);
    /** What the last preview wrote, made from the cells it kept when the step swapped it in. */
    const NoteList& shownPreview() const;
    /** Whether what the last preview wrote is held in `writtenCells` (not yet copied out). */
    bool previewHeldInCells() const noexcept;
    /** How many notes the last preview wrote, and the k-th of them (shownPreview()'s k-th),
        read where it is held without copying it out of the cells that hold it (null for a note
        the write skipped as gone that no result of its own stands in for). */
    std::size_t writtenCount() const noexcept;
    const model::NoteData* writtenAt (std::size_t k) const;
    /** Starts a look at the sequence's cells `now` (which must outlive the look) and at what the
        last preview wrote: the look-ups below find notes in them. */
    void lookAt (const model::NoteCellList& now) const;
    /** What the last preview wrote is looked at alone (the sequence is not read). */
    void lookAtWritten() const;
    /** The place in the sequence's cells now of the note with the id of the snapshot's
        `slot`-th note, or NotePlaces::none. */
    std::size_t placeOfSnapshot (std::size_t slot) const;
    /** The cell the last preview wrote the k-th of its notes into, or null (a note held only
        in a list, not in the sequence's cells). */
    const model::NoteCellList::Cell* writtenCellAt (std::size_t k) const;
    /** The cell at `place` of the look under way holds the snapshot's `slot`-th note as opened:
        it is kept as that note's opening cell. */
    void rememberOpeningCell (std::size_t slot, std::size_t place) const;
    /** The opening cell of the snapshot's `slot`-th note, or null. */
    const model::NoteData* openingCellOf (std::size_t slot) const noexcept;
    /** Writes the notes in one publish: each (place, cell) pair takes the cell, uncopied, and
        `copies` are written by id. */
    void writeBack (const NoteList& copies, std::vector<std::size_t>& places, std::vector<model::NoteCellList::Cell>& cells);
    /** What the last preview wrote of the snapshot's `slot`-th note, or null. */
    const model::NoteData* writtenOfSnapshot (std::size_t slot) const;

    model::NoteSequence* target;
    /** The snapshot, which sharedSnapshot() hands out read-only. */
    std::shared_ptr<NoteList> held;
    /** Parallel to the snapshot: the sequence's cell of each of its notes as opened, where it
        was seen holding exactly that (null elsewhere). A step aside puts these back instead of
        copying every note into the sequence and making new cells of them; they are the cells
        the sequence held, so keeping them costs nothing while the undo history holds them too. */
    mutable std::vector<model::NoteCellList::Cell> openingCells;
    /** What the last preview wrote; while `writtenCells` is set, made from them when first read. */
    mutable NoteList lastPreview;
    /** The sequence's cells just after a step swapped its result in (null otherwise), and the
        result's ids in its order: they hold what was written without a copy of the notes. */
    std::shared_ptr<const model::NoteCellList> writtenCells;
    std::vector<int> writtenIds;
    /** What previewInto() computes into and swaps into the sequence: it comes back holding the
        notes the step replaced, whose storage the next step writes over; a note the swap skipped
        (gone from the sequence, or equal to it) is still the result's. */
    NoteList workspace;
    bool previewed = false;
    bool followsEdits = false;
    /** What the last writeOver left, for the next step: the sequence's version just after it
        (valid only when it published at once), and the snapshot's notes it did not write. While
        the version stands, every other note holds what was written, and only these need looking
        at. */
    std::uint64_t writtenVersion = 0;
    bool writtenKnown = false;
    /** Their places in the snapshot. */
    std::vector<std::size_t> notWritten;
    /** Where the notes of one list were found in another at the last look: a step aside or back
        over a whole big sketch then finds each note at once, with no index of every note built
        for it. `lookingAt` is the sequence's cells of the look under way. */
    mutable NotePlaces snapshotInSequence, snapshotInWritten;
    mutable NotePlaces writtenInSequence, writtenInCells, writtenInSnapshot;
    mutable const model::NoteCellList* lookingAt = nullptr;
};
} // namespace glimmerkey::pianoroll
