// An undo or redo that runs out of memory is refused whole: the sketch and both stacks stay as
// they were, and the step can be taken back (and forth) once there is room. Each case walks the
// step through every allocation it makes, failing one at a time.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"
#include "support/SequenceRefusalWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace glimmerkey::model;
using glimmerkey::testsupport::refuseAtEveryAllocation;

namespace
{
constexpr int sketchNotes = 120;

/** A sketch of bent notes (a pitch curve each, as a take leaves them), its history empty. */
std::vector<int> bentSketch (NoteSequence& seq, int count = sketchNotes)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = 40 + i % 48;
        n.startBeat = i * 0.25;
        n.lengthBeats = 0.5;
        for (int k = 0; k < 6; ++k)
            n.pitchPoints.push_back ({ k / 5.0, (k % 3) * 0.5, -0.02, 0.0, 0.02, 0.0, false, false });
        notes.push_back (n);
    }
    seq.setNotesWithNewIds (notes);
    seq.clearHistory();
    std::vector<int> ids;
    for (const auto& n : seq.copyNotes())
        ids.push_back (n.id);
    return ids;
}

} // namespace

TEST (UndoOutOfMemory, UndoAndRedoRefusedAtAnyAllocationLoseNothing)
{
    struct Case
    {
        const char* edit;
        std::function<void (NoteSequence&, const std::vector<int>&)> make;
    };
    const Case cases[] = {
        { "every note moved (fields changed in place)",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              EditTransaction edit (seq);
              for (std::size_t k = 0; k < ids.size(); ++k)
                  seq.moveNote (ids[k], 50 + (int) (k % 30), k * 0.25 + 0.125);
          } },
        { "every other note removed",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              std::set<int> gone;
              for (std::size_t k = 0; k < ids.size(); k += 2)
                  gone.insert (ids[k]);
              EditTransaction edit (seq);
              seq.removeNotes (gone);
          } },
        { "notes added",
          [] (NoteSequence& seq, const std::vector<int>&) {
              EditTransaction edit (seq);
              for (int k = 0; k < 40; ++k)
                  seq.createNote (70, 1000.0 + k, 0.5);
          } },
        { "a step recorded before its edit",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              seq.pushUndoState();
              for (std::size_t k = 0; k < ids.size(); k += 3)
                  seq.setNoteVelocity (ids[k], 9);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edit);
        NoteSequence seq;
        const auto ids = bentSketch (seq);
        {
            EditTransaction earlier (seq); // a step beneath, which must stay where it is
            seq.setNoteVelocity (ids[1], 50);
        }
        const auto beforeEdit = seq.copyNotes();
        c.make (seq, ids);
        const auto afterEdit = seq.copyNotes();
        ASSERT_NE (beforeEdit, afterEdit);

        EXPECT_GT (refuseAtEveryAllocation (seq, [&] { seq.undo(); }), 0);
        EXPECT_EQ (seq.copyNotes(), beforeEdit);
        EXPECT_EQ (seq.redoDepth(), 1);

        EXPECT_GT (refuseAtEveryAllocation (seq, [&] { seq.redo(); }), 0);
        EXPECT_EQ (seq.copyNotes(), afterEdit);
        EXPECT_EQ (seq.redoDepth(), 0);

        // Both steps still go back and forth whole.
        seq.undo();
        EXPECT_EQ (seq.copyNotes(), beforeEdit);
        seq.undo();
        EXPECT_EQ (seq.findNote (ids[1])->velocity, 100);
        seq.redo();
        seq.redo();
        EXPECT_EQ (seq.copyNotes(), afterEdit);
    }
}

// Near the memory limit the memory that ran out stays out: an edit refused there is put back by
// its transaction, as the refusal unwinds, with none to spare. The put-back asked for memory (a
// list of the edited notes, to compare; a copy of each note it gave back) inside the
// transaction's destructor, and ran out there, which ended the app.
TEST (UndoOutOfMemory, AnEditRefusedWhileTheMemoryStaysShortIsPutBackWithoutAny)
{
    struct Case
    {
        const char* edit;
        std::function<void (NoteSequence&, const std::vector<int>&)> make;
    };
    const Case cases[] = {
        { "a pitch point added to every note",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              for (const int id : ids)
                  seq.insertPitchPoint (id, 0.55, 0.25);
          } },
        { "every other note removed",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              std::set<int> gone;
              for (std::size_t k = 0; k < ids.size(); k += 2)
                  gone.insert (ids[k]);
              seq.removeNotes (gone);
          } },
        { "notes added",
          [] (NoteSequence& seq, const std::vector<int>&) {
              for (int k = 0; k < 40; ++k)
                  seq.createNote (70, 1000.0 + k, 0.5);
          } },
        // A drag step rewrites each note in place: retimed first, then its points, which ask for
        // room. A note the memory ran out on half-way was left retimed in the list while what
        // plays and the history kept it as it was.
        { "every note retimed, then given points, in one rewrite",
          [] (NoteSequence& seq, const std::vector<int>& ids) {
              seq.rewriteNotes (ids, [] (std::size_t, NoteData& n) {
                  n.startBeat += 0.5;
                  n.pitchPoints.resize (n.pitchPoints.size() + 4, n.pitchPoints.back());
              });
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edit);
        NoteSequence seq;
        const auto ids = bentSketch (seq);
        {
            EditTransaction earlier (seq); // a step beneath, which must stay where it is
            seq.setNoteVelocity (ids[1], 50);
        }
        const auto before = glimmerkey::testsupport::SequenceSides::of (seq);
        int refusals = 0;
        for (int skipped = 0; skipped < 100000; ++skipped)
        {
            // The memory runs out `skipped` allocations into the edit and stays out while the
            // refusal unwinds; an edit that ran through is kept with the memory back.
            std::optional<glimmerkey::testsupport::FailingAllocationsFrom> shortage;
            bool refused = false;
            try
            {
                EditTransaction edit (seq);
                shortage.emplace (skipped);
                c.make (seq, ids);
                shortage.reset();
                edit.commit();
            }
            catch (const std::bad_alloc&)
            {
                refused = true;
            }
            shortage.reset();
            if (! refused)
                break;
            ++refusals;
            ASSERT_TRUE (glimmerkey::testsupport::SequenceSides::of (seq) == before) << "the sketch or the stacks changed at allocation " << skipped;
        }
        EXPECT_GT (refusals, 0);
        const auto afterEdit = seq.copyNotes();
        ASSERT_NE (before.notes, afterEdit) << "the edit ran through at last";
        seq.undo();
        EXPECT_TRUE (glimmerkey::testsupport::SequenceSides::of (seq).notes == before.notes);
        seq.redo();
        EXPECT_EQ (seq.copyNotes(), afterEdit);
    }
}

// An undo or redo whose end (the lanes put back, what plays published) finds the memory gone, and
// gone for good, goes back without asking for more: it used to take the opposite step, which
// asks for as much as the step did, and with none there left the sketch half stepped (the history
// one step on, the notes or the lanes not) behind a refusal.
TEST (UndoOutOfMemory, AStepRefusedWhileTheMemoryStaysShortGoesBackWithoutAny)
{
    struct Case
    {
        const char* edit;
        std::function<void (NoteSequence&, const std::vector<int>&, int lane)> make;
    };
    const Case cases[] = {
        { "every note moved",
          [] (NoteSequence& seq, const std::vector<int>& ids, int) {
              EditTransaction edit (seq);
              for (std::size_t k = 0; k < ids.size(); ++k)
                  seq.moveNote (ids[k], 50 + (int) (k % 30), k * 0.25 + 0.125);
          } },
        { "every other note removed",
          [] (NoteSequence& seq, const std::vector<int>& ids, int) {
              std::set<int> gone;
              for (std::size_t k = 0; k < ids.size(); k += 2)
                  gone.insert (ids[k]);
              EditTransaction edit (seq);
              seq.removeNotes (gone);
          } },
        { "notes moved with a lane's points",
          [] (NoteSequence& seq, const std::vector<int>& ids, int lane) {
              EditTransaction edit (seq);
              for (std::size_t k = 0; k < ids.size(); k += 3)
                  seq.moveNote (ids[k], 70, k * 0.25 + 0.5);
              seq.setCCLanePoints (lane, { { 0.5, 0.9 }, { 3.0, 0.1 } });
          } },
    };
    const auto pointsOf = [] (const NoteSequence& seq, int lane) {
        std::vector<std::pair<double, double>> points;
        if (const auto found = seq.findCCLane (lane))
            for (const auto& p : found->points)
                points.emplace_back (p.time, p.value);
        return points;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edit);
        NoteSequence seq;
        // Few notes: the walk fails each of the step's allocations in turn, and what it pins
        // does not grow with the sketch.
        const auto ids = bentSketch (seq, 16);
        const int lane = seq.addCCLane (1, "Mod");
        seq.setCCLanePoints (lane, { { 0.0, 0.2 }, { 4.0, 0.4 } });
        seq.clearHistory();
        const auto lanesBefore = pointsOf (seq, lane);
        c.make (seq, ids, lane);
        const auto lanesAfter = pointsOf (seq, lane);

        for (const bool backwards : { true, false })
        {
            SCOPED_TRACE (backwards ? "undo" : "redo");
            const auto sides = glimmerkey::testsupport::SequenceSides::of (seq);
            const auto lanes = pointsOf (seq, lane);
            int refusals = 0;
            for (int skipped = 0; skipped < 100000; ++skipped)
            {
                bool refused = false;
                {
                    glimmerkey::testsupport::FailingAllocationsFrom shortage (skipped);
                    try
                    {
                        backwards ? seq.undo() : seq.redo();
                    }
                    catch (const std::bad_alloc&)
                    {
                        refused = true;
                    }
                    if (! refused || ! shortage.failed())
                        break;
                }
                ++refusals;
                ASSERT_TRUE (glimmerkey::testsupport::SequenceSides::of (seq) == sides)
                    << "the notes or the stacks changed at allocation " << skipped;
                ASSERT_EQ (pointsOf (seq, lane), lanes) << "the lanes changed at allocation " << skipped;
            }
            EXPECT_GT (refusals, 0);
            EXPECT_EQ (pointsOf (seq, lane), backwards ? lanesBefore : lanesAfter);
        }
        EXPECT_EQ (seq.redoDepth(), 0);
    }
}
