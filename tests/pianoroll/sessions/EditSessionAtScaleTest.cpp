// A dialog over every note of a big sketch steps aside and back around each undo beside it and
// each Apply. Both used to index every note of the sketch by id, node by node, several times a
// step (seconds over 200,000 bent notes, and memory the step may not find): the memory a step asks
// for must follow the notes that change, not the sketch, and the rule it keeps stays the same.
// A preview that moves every note (quantize's) used to be copied back into the sequence at each
// step and given new cells when it published: the cells of the opening and of the preview go
// back as they are, and a round that changes nothing leaves the very cells it found.
#include "model/NoteSequence.h"
#include "pianoroll/sessions/EditSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::pianoroll::EditSession;

namespace
{
/** Whether the sequence holds exactly `notes`, in their order, read where they lie: a copy of
    twenty thousand notes with their curves is several allocations a note, which the sanitizers
    make dear, and the cells it would make inside a batch would move allocations out of the
    publish this file weighs. */
bool sessionScaleHoldsNotes (model::NoteSequence& sequence, const NoteList& notes)
{
    std::lock_guard<std::mutex> lock (sequence.mutex());
    return sequence.notesLocked() == notes;
}

/** The note of each id in `cells`, read through the cells (no copy). */
std::unordered_map<int, const model::NoteData*> sessionScaleNotesById (const model::NoteSequence::SharedNoteCells& cells)
{
    std::unordered_map<int, const model::NoteData*> byId;
    byId.reserve (cells->size());
    for (const auto& cell : *cells)
        byId.emplace (cell->id, cell.get());
    return byId;
}

/** `count` curved notes, a quarter beat apart over four octaves: made once by a test and copied
    for each of its cases (a copy allocates each curve once, building grows it point by point). */
NoteList sessionScaleSketch (int count)
{
    NoteList notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (40 + i % 48, i * 0.25));
    return notes;
}
} // namespace

TEST (EditSessionAtScale, SteppingAsideAndBackAsksMemoryForTheNotesThatChangeNotForTheSketch)
{
    constexpr int count = 20000;
    constexpr int fewPreviewed = 8;
    struct Case
    {
        const char* name;
        /** How many notes the preview moves, from the first. */
        int previewedCount;
        /** The change between the step aside and the step back, over the notes' ids in order. */
        std::function<void (model::NoteSequence&, const std::vector<int>&)> change;
        /** How many notes the change gives content of its own. */
        int notesTheChangeMoves;
    };
    const auto nothing = [] (model::NoteSequence&, const std::vector<int>&) {};
    const auto moveFirst = [] (model::NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[1], 70, 3.0); };
    const auto deleteFirst = [] (model::NoteSequence& s, const std::vector<int>& ids) { s.removeNote (ids[0]); };
    const std::vector<Case> cases {
        { "nothing", fewPreviewed, nothing, 0 },
        { "a note the preview left as it was is moved", fewPreviewed,
          [] (model::NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[count / 2], 70, 3.0); }, 1 },
        { "a previewed note is moved", fewPreviewed, moveFirst, 1 },
        { "the first note is deleted (every other note moves up a place)", fewPreviewed, deleteFirst, 0 },
        { "every note previewed, nothing", count, nothing, 0 },
        { "every note previewed, a previewed note is moved", count, moveFirst, 1 },
        { "every note previewed, the first note is deleted", count, deleteFirst, 0 },
    };
    const auto sketch = sessionScaleSketch (count);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int previewedCount = c.previewedCount;
        model::NoteSequence sequence;
        sequence.replaceAllNotesWithNewIds (NoteList (sketch));
        const auto opening = sequence.copyNotes();
        std::vector<int> ids;
        for (const auto& n : opening)
            ids.push_back (n.id);

        // Over every note, as Q's dialog over a whole selection; the preview moves only a few.
        EditSession session { sequence, opening };
        session.preview (
            [previewedCount] (const NoteList& snapshot) {
                auto out = snapshot;
                for (int i = 0; i < previewedCount; ++i)
                    out[(std::size_t) i].startBeat += 0.5;
                return out;
            },
            false);
        const auto previewCells = sequence.shareNoteCells();

        std::int64_t asideAllocations = 0, backAllocations = 0, publishAllocations = 0;
        NoteList changed;
        {
            model::NoteSequence::BatchScope batch (sequence);
            {
                testsupport::AllocationCounter counter;
                session.stepAside();
                asideAllocations = counter.count();
            }
            EXPECT_TRUE (sessionScaleHoldsNotes (sequence, opening)) << "stepped aside: the notes as they were at opening";
            c.change (sequence, ids);
            changed = sequence.copyNotes();
            {
                testsupport::AllocationCounter counter;
                session.reapplyPreview();
                backAllocations = counter.count();
            }
            // Notes copied back and given new cells show here, when the round publishes.
            testsupport::AllocationCounter counter;
            batch.end();
            publishAllocations = counter.count();
        }
        // The preview comes back over every note that holds its opening copy; a note the change
        // gave other content keeps it.
        const auto previewById = sessionScaleNotesById (previewCells);
        std::unordered_map<int, const model::NoteData*> openingById;
        openingById.reserve (opening.size());
        for (const auto& n : opening)
            openingById.emplace (n.id, &n);
        auto expected = std::move (changed);
        for (auto& n : expected)
            if (n == *openingById.at (n.id))
                n = *previewById.at (n.id);
        EXPECT_TRUE (sessionScaleHoldsNotes (sequence, expected)) << "the preview back over every note that holds its opening copy";

        // A few dozen allocations per note written (its copy, its cell, its curves) and a few per
        // step; an index of the sketch would be one per note. The notes a preview moved go back
        // as the cells that held them, so the bound is the same however many it moved.
        const std::int64_t bound = 64 * (fewPreviewed + 1) + 512;
        EXPECT_LT (asideAllocations, bound);
        EXPECT_LT (backAllocations, bound);
        // The publish makes the list of cells anew, a block per chunk of it; new cells would be
        // several per note.
        EXPECT_LT (publishAllocations, bound + count / 16);

        // Every note that holds the preview again holds the very cell the preview made, shared
        // with what played and with the undo history: all but the one the change moved.
        const auto after = sequence.shareNoteCells();
        int sameCells = 0;
        for (const auto& cell : *after)
            if (const auto found = previewById.find (cell->id); found != previewById.end())
                sameCells += found->second == cell.get() ? 1 : 0;
        EXPECT_EQ (sameCells, (int) after->size() - c.notesTheChangeMoves);
    }
}

// Apply as the roll runs it (every preview aside, then the result as one undo step): a result the
// last preview showed already takes the cells that preview made, instead of a copy of every note
// and a new cell for each, and a note of the result that differs from the preview is written.
TEST (EditSessionAtScale, ApplyKeepsTheCellsOfThePreviewItShowed)
{
    constexpr int count = 20000;
    const auto moveEvery = [] (const NoteList& snapshot) {
        auto out = snapshot;
        for (auto& n : out)
            n.startBeat += 0.5;
        return out;
    };
    struct Case
    {
        const char* name;
        EditSession::Compute result;
        int notesUnlikeThePreview;
    };
    const std::vector<Case> cases {
        { "the settings the preview showed", moveEvery, 0 },
        { "a result that differs in one note",
          [moveEvery] (const NoteList& snapshot) {
              auto out = moveEvery (snapshot);
              out[count / 3].velocity = 17;
              return out;
          },
          1 },
    };
    const auto sketch = sessionScaleSketch (count);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model::NoteSequence sequence;
        sequence.replaceAllNotesWithNewIds (NoteList (sketch));
        const auto opening = sequence.copyNotes();

        EditSession session { sequence, opening };
        session.preview (moveEvery, false);
        const auto previewCells = sequence.shareNoteCells();
        const auto expected = c.result (opening);
        {
            model::NoteSequence::BatchScope batch (sequence);
            session.stepAside();
            session.commitResult (c.result);
        }
        EXPECT_TRUE (sessionScaleHoldsNotes (sequence, expected)) << "the result kept";
        const auto kept = sequence.shareNoteCells();
        ASSERT_EQ (kept->size(), previewCells->size());
        int sameCells = 0;
        for (std::size_t i = 0; i < kept->size(); ++i)
            sameCells += (*kept)[i] == (*previewCells)[i] ? 1 : 0;
        EXPECT_EQ (sameCells, count - c.notesUnlikeThePreview);

        // One undo step, back to the notes as opened, and forward again.
        ASSERT_TRUE (sequence.canUndo());
        sequence.undo();
        EXPECT_TRUE (sessionScaleHoldsNotes (sequence, opening)) << "undone: the notes as opened";
        sequence.redo();
        EXPECT_TRUE (sessionScaleHoldsNotes (sequence, expected)) << "redone: the result again";
    }
}
