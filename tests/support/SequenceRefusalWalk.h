#pragma once

#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace glimmerkey::testsupport
{
/** What a refused edit of a sequence must leave as it was: the notes and both stacks. */
struct SequenceSides
{
    model::NoteSequence::NoteList notes;
    int undoDepth = 0, redoDepth = 0;

    static SequenceSides of (const model::NoteSequence& seq) { return { seq.copyNotes(), seq.undoDepth(), seq.redoDepth() }; }
    bool operator== (const SequenceSides& o) const
    {
        return notes == o.notes && undoDepth == o.undoDepth && redoDepth == o.redoDepth;
    }
};

/** Runs `stepOnce` with the 1st, 2nd, 3rd... allocation failing until it runs through; each
    refusal must leave the sketch and the stacks as they were before the first. `Failing` fails
    that one allocation (FailingAllocationAt) or every one from it on (FailingAllocationsFrom: the
    memory stays out while the refusal puts things back). Returns how many were refused. */
template <typename Failing = FailingAllocationAt>
int refuseAtEveryAllocation (model::NoteSequence& seq, const std::function<void()>& stepOnce)
{
    const auto before = SequenceSides::of (seq);
    for (int skipped = 0; skipped < 1000000; ++skipped)
    {
        bool refused = false;
        {
            Failing failing (skipped);
            try
            {
                stepOnce();
            }
            catch (const std::bad_alloc&)
            {
                refused = true;
            }
            // Ran through (a refused allocation it could do without counts as none).
            if (! failing.failed() || ! refused)
                return skipped;
        }
        const auto after = SequenceSides::of (seq);
        if (! (after == before))
        {
            ADD_FAILURE() << "a refusal at allocation " << skipped << " changed the sketch or the stacks (undo "
                          << before.undoDepth << " -> " << after.undoDepth << ", redo " << before.redoDepth << " -> "
                          << after.redoDepth << ")";
            return skipped;
        }
    }
    ADD_FAILURE() << "the step never ran through";
    return 0;
}
} // namespace glimmerkey::testsupport
