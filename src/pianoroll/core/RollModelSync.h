#pragma once

#include "model/CCAutomationLane.h"
#include "pianoroll/core/RollNotes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
/** Keeps the roll's copy of the edited sequence's notes and CC lanes in step with it. A refresh
    costs one version compare when nothing changed; when the version moved it takes the model's
    note cells (shared, not copied) and a copy of the lanes. Message thread only. */
class RollModelSync
{
public:
    static constexpr std::uint64_t neverCopied = ~std::uint64_t { 0 };

    /** Points the roll at another sequence (a playlist pattern) or none: the copies are dropped
        and the next refresh takes the new sequence whatever its version. */
    void setModel (model::NoteSequence* sequence) noexcept;
    model::NoteSequence* model() const noexcept { return sequence; }

    /** Refreshes notes, lanes and the rows in use when the model's version moved; true when it
        copied. The version read before taking the notes is the one stored, so the copy may be
        newer than the stored version, never older. */
    bool syncNotes();
    /** Refreshes the lanes alone when the model's lane version moved; true when it copied. */
    bool syncLanes();
    /** When the sequence refused an edit since the last call (its notes would chop more parts
        than can play; see NoteSequence::refusedEdits), how many parts the last one asked for;
        0 when it refused none. The first sequence shown tells the refusals it made before. */
    std::size_t takeNewRefusal() noexcept;
    /** True once, the first time the sequence shown has let old undo steps go to keep its history
        within its memory budget (the roll tells the user once). */
    bool takeUndoTrim();
    /** True when the sequence shown has put back an edit for lack of memory since the last call
        (an edit from outside the roll's own input, which has no one else to tell the user). */
    bool takeNewMemoryRefusal() noexcept;

    const RollNotes& notes() const noexcept { return noteCopy; }
    const std::vector<model::CCAutomationLane>& lanes() const noexcept { return laneCopy; }
    std::uint64_t copiedVersion() const noexcept { return version; }
    std::uint64_t copiedLanesVersion() const noexcept { return lanesVersion; }
    const RowMask& rowsInUse() const noexcept { return noteCopy.rowsInUse(); }

private:
    model::NoteSequence* sequence = nullptr;
    RollNotes noteCopy;
    std::vector<model::CCAutomationLane> laneCopy;
    std::uint64_t version = neverCopied;
    std::uint64_t lanesVersion = 0;
    std::uint64_t refusalsTold = 0;
    std::uint64_t memoryRefusalsTold = 0;
    bool undoTrimTold = false;
};
} // namespace glimmerkey::pianoroll
