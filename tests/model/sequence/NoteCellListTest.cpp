#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey::model;

namespace
{
constexpr std::size_t chunk = NoteCellList::chunkSize;

NoteData noteAt (int i)
{
    NoteData n;
    n.startBeat = i * 0.25;
    n.noteNumber = 36 + i % 60;
    if (i % 3 == 0)
        n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 0.5 * (i % 5) } };
    return n;
}

/** What a flat copy of the store's cells held: every note, in list order. */
void expectHoldsTheNotes (const NoteCellList& list, const NoteSequence::NoteList& notes)
{
    ASSERT_EQ (list.size(), notes.size());
    std::size_t i = 0;
    for (const auto& cell : list)
    {
        ASSERT_NE (cell, nullptr) << i;
        ASSERT_TRUE (*cell == notes[i]) << i;
        ASSERT_EQ (list[i], cell) << i;
        ++i;
    }
    EXPECT_EQ (i, notes.size());
}
} // namespace

TEST (NoteCellList, EachListHoldsTheNotesInOrderAndSharesTheChunksNoEditTouched)
{
    // Each edit, then the list the roll takes: it must hold what a flat copy of the cells held,
    // and share with the list before it every chunk whose notes the edit left as they were.
    struct Edit
    {
        std::string what;
        std::function<void (NoteSequence&, const std::vector<int>& ids)> apply;
        std::set<std::size_t> changedChunks; ///< every other chunk is shared
    };
    const std::vector<Edit> edits {
        { "one note moved", [] (NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[300], 70, 4.0); }, { 2 } },
        { "two notes far apart",
          [] (NoteSequence& s, const std::vector<int>& ids) {
              NoteSequence::BatchScope batch (s);
              s.setNoteVelocity (ids[5], 9);
              s.setNoteVelocity (ids[1000], 9);
          },
          { 0, 7 } },
        { "a note appended", [] (NoteSequence& s, const std::vector<int>&) { s.addNote (noteAt (5000)); }, { 7 } },
        { "a note removed: the notes after it move up", [] (NoteSequence& s, const std::vector<int>& ids) { s.removeNote (ids[700]); }, { 5, 6, 7 } },
        // An edit that leaves its note as it was keeps the note's cell, as setting the same notes
        // again does: a drag step over every selected note that has not moved them copies none.
        { "a note moved to where it was: left as it was, so it keeps its cell", [] (NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[10], 46, 2.5); }, {} },
        { "the same notes set again", [] (NoteSequence& s, const std::vector<int>&) { s.replaceAllNotes (s.copyNotes()); }, {} },
        // The history keeps the velocity the edit changed, not the note: the undo writes it back,
        // which gives that note a new cell.
        { "an edit undone",
          [] (NoteSequence& s, const std::vector<int>& ids) {
              EditTransaction edit (s);
              s.setNoteVelocity (ids[900], 3);
              edit.commit();
              s.undo();
          },
          { 7 } },
        { "an edit undone and redone",
          [] (NoteSequence& s, const std::vector<int>& ids) {
              EditTransaction edit (s);
              s.setNoteVelocity (ids[900], 3);
              edit.commit();
              s.undo();
              s.redo();
          },
          { 7 } },
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.what);
        NoteSequence seq;
        NoteSequence::NoteList start;
        for (int i = 0; i < 1001; ++i) // eight chunks, the last holding one note
            start.push_back (noteAt (i));
        seq.replaceAllNotesWithNewIds (std::move (start));
        std::vector<int> ids;
        for (const auto& n : seq.copyNotes())
            ids.push_back (n.id);
        const auto before = seq.shareNoteCells();
        expectHoldsTheNotes (*before, seq.copyNotes());

        edit.apply (seq, ids);
        const auto after = seq.shareNoteCells();
        expectHoldsTheNotes (*after, seq.copyNotes());
        ASSERT_GE (after->chunkCount(), 8u);
        for (std::size_t c = 0; c < 8; ++c)
        {
            if (edit.changedChunks.count (c) == 0)
                EXPECT_EQ (after->chunkAt (c), before->chunkAt (c)) << "chunk " << c << " of " << chunk << " notes";
            else
                EXPECT_NE (after->chunkAt (c), before->chunkAt (c)) << "chunk " << c;
        }
    }
}

TEST (NoteCellList, RandomEditsAlwaysGiveTheFlatListsNotesAndALetGoListFreesWhatOnlyItHeld)
{
    NoteSequence seq;
    NoteSequence::NoteList start;
    for (int i = 0; i < 600; ++i)
        start.push_back (noteAt (i));
    seq.replaceAllNotesWithNewIds (std::move (start));
    std::mt19937 random (7);
    auto held = seq.shareNoteCells();
    for (int round = 0; round < 120; ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = seq.copyNotes();
        const int id = notes[random() % notes.size()].id;
        switch (random() % 7)
        {
            case 0: seq.moveNote (id, (int) (random() % 128), (double) (random() % 64)); break;
            case 1: seq.setPitchPoints (id, { { 0.0, 0.0 }, { 1.0, (double) (random() % 9) } }); break;
            case 2: seq.addNote (noteAt ((int) (random() % 500))); break;
            case 3: seq.removeNote (id); break;
            case 4: seq.pushUndoState(); break;
            case 5: seq.undo(); break;
            default: seq.redo(); break;
        }
        // Now and then nobody holds the last list: the next is made whole.
        if (random() % 5 == 0)
            held.reset();
        const auto next = seq.shareNoteCells();
        expectHoldsTheNotes (*next, seq.copyNotes());
        if (HasFatalFailure())
            return;
        held = next;
    }

    // The old cell of an edited note, in a chunk no later list shares, is let go with the one list
    // that held it: then only the store keeps it, to refill for a later edit.
    seq.clearHistory();
    const int id = seq.copyNotes()[450].id;
    std::weak_ptr<const NoteData> oldCell;
    {
        const auto list = seq.shareNoteCells();
        for (const auto& cell : *list)
            if (cell->id == id)
                oldCell = cell;
        held.reset();
        seq.setNoteVelocity (id, 1);
        const auto newer = seq.shareNoteCells();
        ASSERT_GE (oldCell.use_count(), 2) << "the older list and the store hold it";
    }
    seq.releaseRetiredNotes();
    EXPECT_EQ (oldCell.use_count(), 1);
}
