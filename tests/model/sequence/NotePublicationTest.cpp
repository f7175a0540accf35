#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace glimmerkey::model;

namespace
{
NoteData noteAt (double start, int number, bool chopped = false)
{
    NoteData n;
    n.startBeat = start;
    n.noteNumber = number;
    n.pitchPoints = { PitchPoint {}, PitchPoint {} };
    n.pitchPoints[1].time = 1.0;
    n.pitchPoints[1].pitch = 0.5;
    if (chopped)
    {
        n.chopOn = true;
        n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    }
    return n;
}

/** The id index and start order a list gets when built from nothing. */
PublishedNoteList fromScratch (const PublishedNoteList& list)
{
    static std::vector<NoteData> copy;
    copy = list.toVector();
    return PublishedNoteList::referencing (copy);
}

/** Checks one published snapshot against the sequence it came from. */
void expectMatches (NoteSequence& seq)
{
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto& list = reader.notes();

    // The notes that play are the expansion of the notes held (ids of slices aside).
    auto played = list.toVector();
    auto expected = expandNotesForExport (seq.copyNotes());
    ASSERT_EQ (played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i)
    {
        if (expected[i].id < 0)
            expected[i].id = played[i].id;
        ASSERT_TRUE (played[i] == expected[i]) << "note " << i;
    }

    // The look-ups refreshed from the previous snapshot equal those built from nothing.
    const auto scratch = fromScratch (list);
    ASSERT_EQ (list.idIndex().size(), scratch.idIndex().size());
    for (size_t i = 0; i < scratch.idIndex().size(); ++i)
    {
        ASSERT_EQ (list.idIndex()[i].id, scratch.idIndex()[i].id) << i;
        ASSERT_EQ (list.idIndex()[i].index, scratch.idIndex()[i].index) << i;
    }
    ASSERT_EQ (list.startOrder().size(), scratch.startOrder().size());
    for (size_t i = 0; i < scratch.startOrder().size(); ++i)
    {
        ASSERT_EQ (list.startOrder()[i].start, scratch.startOrder()[i].start) << i;
        ASSERT_EQ (list.startOrder()[i].index, scratch.startOrder()[i].index) << i;
    }

    // Expanded ids never collide with each other or with the notes'.
    std::map<int, int> seen;
    for (const auto& n : list)
        ASSERT_EQ (++seen[n.id] > 1 && n.id < 0, false) << "duplicate expanded id " << n.id;
}
} // namespace

TEST (NotePublication, UnchangedNotesAreSharedBetweenSnapshots)
{
    NoteSequence seq;
    std::vector<int> ids;
    for (int i = 0; i < 50; ++i)
        ids.push_back (seq.addNote (noteAt (i * 0.5, 40 + i % 30, i % 10 == 3)));

    std::map<int, const NoteData*> before;
    {
        NoteSnapshotReader reader;
        seq.readSnapshotForAudio (reader);
        for (const auto& n : reader.notes())
            before[n.id] = &n;
    }

    seq.setNoteVelocity (ids[7], 33);
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    int shared = 0;
    for (const auto& n : reader.notes())
    {
        if (n.id == ids[7])
        {
            EXPECT_NE (before[n.id], &n); // the edited note is a copy of its own
            EXPECT_EQ (n.velocity, 33);
        }
        else if (before[n.id] == &n)
        {
            ++shared;
        }
    }
    // Every other note, slices of chopped notes included, is the very note published before.
    EXPECT_EQ (shared, (int) reader.notes().size() - 1);
}

TEST (NotePublication, EveryKindOfEditPublishesWhatTheSequenceHolds)
{
    // Random edits of every shape: each snapshot's notes, id index and start order must equal
    // what a publication from nothing would give.
    NoteSequence seq;
    std::mt19937 random (77);
    for (int i = 0; i < 40; ++i)
        seq.addNote (noteAt ((double) (random() % 64) / 2.0, 40 + (int) (random() % 40), random() % 6 == 0));
    expectMatches (seq);

    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = seq.copyNotes();
        const int id = notes.empty() ? 0 : notes[random() % notes.size()].id;
        switch (random() % 12)
        {
            case 0: seq.addNote (noteAt ((double) (random() % 64) / 4.0, 50, random() % 4 == 0)); break;
            case 1: seq.removeNote (id); break;
            case 2: seq.moveNote (id, 40 + (int) (random() % 40), (double) (random() % 128) / 4.0); break;
            case 3: seq.setNoteVelocity (id, 1 + (int) (random() % 127)); break;
            case 4:
            {
                std::set<int> gone;
                for (int k = 0; k < 40 && ! notes.empty(); ++k)
                    gone.insert (notes[random() % notes.size()].id);
                seq.removeNotes (gone);
                break;
            }
            case 5: seq.pushUndoState(); break;
            case 6: seq.undo(); break;
            case 7: seq.redo(); break;
            case 8:
            {
                auto reversed = notes;
                std::reverse (reversed.begin(), reversed.end());
                seq.replaceAllNotes (reversed);
                break;
            }
            case 9: seq.splitNote (id, notes.empty() ? 0.0 : seq.findNote (id)->startBeat + 0.5); break;
            case 10:
            {
                // As many notes as before, every later one a place up: nothing is where it was.
                const NoteSequence::BatchScope batch (seq);
                seq.removeNote (id);
                seq.addNote (noteAt ((double) (random() % 64) / 4.0, 45, false));
                break;
            }
            default:
            {
                const NoteSequence::BatchScope batch (seq);
                for (int k = 0; k < 5 && ! notes.empty(); ++k)
                    seq.setNoteTiming (notes[random() % notes.size()].id, (double) (random() % 64) / 8.0, 0.75);
                break;
            }
        }
        if (seq.noteCount() < 10)
            for (int k = 0; k < 20; ++k)
                seq.addNote (noteAt ((double) k, 60, k % 5 == 0));
        expectMatches (seq);
        if (HasFatalFailure())
            return;
    }
}

TEST (NotePublication, AHeldSnapshotKeepsReadingNotesTheSequenceLetGo)
{
    NoteSequence seq;
    for (int i = 0; i < 20; ++i)
        seq.addNote (noteAt (i, 60 + i, i % 4 == 0));

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto held = reader.notes().toVector();

    // Every note edited, removed or replaced while the reader holds its snapshot; the cells it
    // reads must outlive all of it (ASan would report a read of a freed note).
    for (const auto& n : seq.copyNotes())
        seq.setNoteVelocity (n.id, 5);
    seq.removeNotes ({ 1, 2, 3 });
    seq.replaceAllNotes ({ noteAt (0.0, 70) });
    seq.clearHistory();
    {
        std::lock_guard<std::mutex> lock (seq.mutex());
        seq.releaseRetiredNotes();
    }

    EXPECT_TRUE (reader.notes().toVector() == held);
    reader.release();
    seq.clearNotes(); // the snapshot and what only it read can go now
    seq.readSnapshotForAudio (reader);
    EXPECT_TRUE (reader.notes().empty());
}
