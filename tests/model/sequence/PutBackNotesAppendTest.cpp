// After an undo the sketch's notes are held by their cells alone until the list is read. Taking
// in a few new notes (a paste or chop job's result) brought every one of them into the list
// first, so a paste of three notes after an undo over a big sketch copied the whole sketch.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"

#include "support/AllocationCounter.h"
#include "support/TwoPointBends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

using namespace glimmerkey::model;

namespace
{
constexpr int appended = 3;

/** The allocations of taking in `appended` bent notes after an undo of an edit of every note of
    a sketch of `count` bent notes; the notes, their ids and the undo are checked too. */
std::int64_t allocationsAppendingAfterUndo (int count)
{
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, count);
    const auto before = seq.copyNotes();
    std::set<int> ids;
    int highestId = 0;
    for (const auto& n : before)
    {
        ids.insert (n.id);
        highestId = std::max (highestId, n.id);
    }
    // A big edit of the whole sketch (every note replaced by a flattened copy, as a job's result
    // is taken in), undone: the notes come back held by the undo step's cells alone. Their
    // copies in the list have no room for the bends, so a copy of each costs an allocation.
    auto flattened = before;
    for (auto& n : flattened)
        n.pitchPoints.clear();
    seq.pushUndoState();
    seq.replaceNotesWithNew (ids, flattened);
    seq.undo();

    NoteSequence::NoteList pasted (appended, before.front());
    for (int i = 0; i < appended; ++i)
        pasted[(std::size_t) i].startBeat = count + i;
    std::set<int> added;
    std::int64_t allocations = 0;
    {
        const glimmerkey::testsupport::AllocationCounter counted;
        EditTransaction step (seq);
        added = seq.replaceNotesWithNew ({}, std::move (pasted));
        step.commit();
        allocations = counted.count();
    }

    const auto after = seq.copyNotes();
    EXPECT_EQ (after.size(), before.size() + appended);
    EXPECT_TRUE (NoteSequence::NoteList (after.begin(), after.begin() + count) == before) << "the sketch reads as it was undone to";
    std::set<int> expected;
    for (int i = 0; i < appended; ++i)
        expected.insert (after[(std::size_t) count + (std::size_t) i].id);
    EXPECT_EQ (added, expected);
    EXPECT_GT (*added.begin(), highestId) << "new notes take fresh ids";
    EXPECT_EQ (after.back().pitchPoints, before.front().pitchPoints);
    seq.undo();
    EXPECT_TRUE (seq.copyNotes() == before) << "the paste is undone whole";
    return allocations;
}
} // namespace

TEST (PutBackNotesAppend, NotesTakenInAfterAnUndoCostWhatTheNewNotesCost)
{
    constexpr int small = 200, big = 2000;
    const auto inSmall = allocationsAppendingAfterUndo (small);
    const auto inBig = allocationsAppendingAfterUndo (big);
    // A copy of each note costs an allocation for its curve at least: what grows with the sketch
    // stays far below that.
    EXPECT_LT (inBig - inSmall, (big - small) / 4) << inSmall << " allocations over " << small << " notes, " << inBig << " over " << big;
}
