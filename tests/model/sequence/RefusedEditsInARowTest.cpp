// Edits refused for lack of memory, one after another, each walked through every allocation it
// makes: what a refusal leaves behind (cells dropped, room taken, a publish cut short) must not
// trip the next edit's commit and publish, and what plays after each kept edit is the sketch.
#include "model/EditTransaction.h"
#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteSnapshotReader.h"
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
/** Bent notes, every third one chopped (its parts play as notes of their own). */
void bentAndChoppedSketch (NoteSequence& seq)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < 48; ++i)
    {
        NoteData n;
        n.noteNumber = 40 + i % 36;
        n.startBeat = i * 0.5;
        n.lengthBeats = 1.0;
        n.pitchPoints = { PitchPoint {}, PitchPoint {} };
        n.pitchPoints[1].time = 1.0;
        n.pitchPoints[1].pitch = 0.5;
        if (i % 3 == 0)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.25, 0.5, 1.0 };
        }
        notes.push_back (n);
    }
    seq.setNotesWithNewIds (notes);
    seq.clearHistory();
}

/** What plays is the expansion of the notes the sequence holds. */
void expectPlaysTheSketch (NoteSequence& seq)
{
    seq.releaseRetiredNotes();
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    auto played = reader.notes().toVector();
    auto expected = expandNotesForExport (seq.copyNotes());
    ASSERT_EQ (played.size(), expected.size());
    for (std::size_t i = 0; i < played.size(); ++i)
    {
        if (expected[i].id < 0)
            expected[i].id = played[i].id;
        ASSERT_TRUE (played[i] == expected[i]) << "note " << i;
    }
}

std::vector<int> idsOf (const NoteSequence& seq)
{
    std::vector<int> ids;
    for (const auto& n : seq.copyNotes())
        ids.push_back (n.id);
    return ids;
}

struct EditInARow
{
    const char* name;
    std::function<void (NoteSequence&)> make;
};

const EditInARow editsInARow[] = {
    { "every other note moved",
      [] (NoteSequence& seq) {
          const auto ids = idsOf (seq);
          EditTransaction edit (seq);
          for (std::size_t k = 0; k < ids.size(); k += 2)
              seq.moveNote (ids[k], 50 + (int) (k % 20), k * 0.5 + 0.25);
          edit.commit();
      } },
    { "a third of the notes removed",
      [] (NoteSequence& seq) {
          const auto ids = idsOf (seq);
          std::set<int> gone;
          for (std::size_t k = 1; k < ids.size(); k += 3)
              gone.insert (ids[k]);
          EditTransaction edit (seq);
          seq.removeNotes (gone);
          edit.commit();
      } },
    { "notes added",
      [] (NoteSequence& seq) {
          EditTransaction edit (seq);
          for (int k = 0; k < 12; ++k)
              seq.createNote (70, 100.0 + k, 0.5);
          edit.commit();
      } },
    { "every note moved again, inside a batch",
      [] (NoteSequence& seq) {
          auto notes = seq.copyNotes();
          for (auto& n : notes)
              n.startBeat += 0.125;
          NoteSequence::BatchScope batch (seq);
          EditTransaction edit (seq);
          seq.replaceNotes (notes);
          edit.commit();
      } },
};

template <typename Failing>
void walkTheEditsInARow()
{
    NoteSequence seq;
    bentAndChoppedSketch (seq);
    expectPlaysTheSketch (seq);
    int kept = 0;
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& edit : editsInARow)
        {
            SCOPED_TRACE (std::string (edit.name) + ", round " + std::to_string (round));
            EXPECT_GT (refuseAtEveryAllocation<Failing> (seq, [&] { edit.make (seq); }), 0);
            if (::testing::Test::HasFailure())
                return;
            ++kept;
            EXPECT_EQ (seq.undoDepth(), kept);
            expectPlaysTheSketch (seq);
            if (::testing::Test::HasFailure())
                return;
        }
        // Half way, back to the start and forth again: the next round edits after a redo.
        for (int k = 0; k < kept; ++k)
            seq.undo();
        expectPlaysTheSketch (seq);
        for (int k = 0; k < kept; ++k)
            seq.redo();
        expectPlaysTheSketch (seq);
    }
}
} // namespace

TEST (RefusedEditsInARow, EachEditRefusedAtEveryAllocationLeavesTheNextOneWhole)
{
    walkTheEditsInARow<FailingAllocationAt>();
}

TEST (RefusedEditsInARow, EachEditRefusedWhileTheMemoryStaysShortLeavesTheNextOneWhole)
{
    walkTheEditsInARow<FailingAllocationsFrom>();
}
