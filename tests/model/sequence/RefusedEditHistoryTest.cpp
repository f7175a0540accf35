// An edit refused for lack of memory records nothing: the sketch and both stacks stay as they
// were, the redo steps an undo left included (only an edit that is kept lets them go). Each case
// walks the whole edit, its commit too, through every allocation it makes: failing that one
// allocation, and failing every one from it on, as when the memory stays out while the refusal
// puts the edit back.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "support/SequenceRefusalWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace glimmerkey::model;
using glimmerkey::testsupport::FailingAllocationAt;
using glimmerkey::testsupport::FailingAllocationsFrom;
using glimmerkey::testsupport::refuseAtEveryAllocation;

namespace
{
/** Bent notes with `kept + 1` steps recorded and the newest undone: `kept` undo steps, one redo
    step. (The stacks take room in blocks of a few steps: how many are kept decides whether the
    next step needs a new block.) */
std::vector<int> sketchWithARedoStep (NoteSequence& seq, int kept)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < 60; ++i)
    {
        NoteData n;
        n.noteNumber = 40 + i % 48;
        n.startBeat = i * 0.25;
        n.lengthBeats = 0.5;
        for (int k = 0; k < 4; ++k)
            n.pitchPoints.push_back ({ k / 3.0, (k % 3) * 0.5, -0.02, 0.0, 0.02, 0.0, false, false });
        notes.push_back (n);
    }
    seq.setNotesWithNewIds (notes);
    seq.clearHistory();
    std::vector<int> ids;
    for (const auto& n : seq.copyNotes())
        ids.push_back (n.id);
    for (int step = 0; step <= kept; ++step)
    {
        EditTransaction edit (seq);
        seq.setNoteVelocity (ids[(std::size_t) step], 50 + step);
    }
    seq.undo();
    return ids;
}

struct Edit
{
    const char* name;
    std::function<void (NoteSequence&, const std::vector<int>&)> make;
};

const Edit editsAfterAnUndo[] = {
    { "every note moved in one transaction",
      [] (NoteSequence& seq, const std::vector<int>& ids) {
          EditTransaction edit (seq);
          for (std::size_t k = 0; k < ids.size(); ++k)
              seq.moveNote (ids[k], 50 + (int) (k % 30), k * 0.25 + 0.125);
          edit.commit();
      } },
    { "every other note removed in one transaction",
      [] (NoteSequence& seq, const std::vector<int>& ids) {
          std::set<int> gone;
          for (std::size_t k = 0; k < ids.size(); k += 2)
              gone.insert (ids[k]);
          EditTransaction edit (seq);
          seq.removeNotes (gone);
          edit.commit();
      } },
    { "all notes replaced inside a batch, as a dialog's Apply does",
      [] (NoteSequence& seq, const std::vector<int>&) {
          auto notes = seq.copyNotes();
          for (auto& n : notes)
              n.startBeat += 0.0625;
          NoteSequence::BatchScope batch (seq);
          EditTransaction edit (seq);
          seq.replaceNotes (notes);
          edit.commit();
      } },
};

/** Walks each edit after an undo, with 1 to 4 undo steps kept beneath it. */
template <typename Failing>
void walkEveryEditAfterAnUndo()
{
    for (int kept = 1; kept <= 4; ++kept)
    {
        for (const auto& edit : editsAfterAnUndo)
        {
            SCOPED_TRACE (std::string (edit.name) + ", " + std::to_string (kept) + " undo steps kept");
            NoteSequence seq;
            const auto ids = sketchWithARedoStep (seq, kept);
            ASSERT_EQ (seq.undoDepth(), kept);
            ASSERT_EQ (seq.redoDepth(), 1);
            const auto beforeEdit = seq.copyNotes();

            EXPECT_GT (refuseAtEveryAllocation<Failing> (seq, [&] { edit.make (seq, ids); }), 0);
            if (::testing::Test::HasFailure())
                return;
            // Kept at last: one step more, the redo step gone, and undo takes the edit back.
            EXPECT_NE (seq.copyNotes(), beforeEdit);
            EXPECT_EQ (seq.undoDepth(), kept + 1);
            EXPECT_EQ (seq.redoDepth(), 0);
            seq.undo();
            EXPECT_EQ (seq.copyNotes(), beforeEdit);
        }
    }
}
} // namespace

TEST (RefusedEditHistory, AnEditRefusedAtAnyAllocationAfterAnUndoKeepsTheRedoStep)
{
    walkEveryEditAfterAnUndo<FailingAllocationAt>();
}

TEST (RefusedEditHistory, AnEditRefusedAfterAnUndoWhileTheMemoryStaysShortKeepsTheRedoStep)
{
    walkEveryEditAfterAnUndo<FailingAllocationsFrom>();
}
