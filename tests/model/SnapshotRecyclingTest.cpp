#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"

#include <gtest/gtest.h>

#include <set>

using namespace glimmerkey::model;

namespace
{
/** `count` notes with ids from `firstId`; every third is chopped (so the playback list is a list of
    its own) and curve sizes vary with `seed`. */
NoteSequence::NoteList notesFor (int count, int seed, int firstId = 1)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.id = firstId + i;
        n.noteNumber = 30 + (i * 5 + seed) % 60;
        n.startBeat = i * 0.5;
        n.velocity = 1 + (seed * 17 + i) % 127;
        for (int p = 0; p < 1 + (i + seed) % 6; ++p)
        {
            PitchPoint point;
            point.time = p / 6.0;
            point.pitch = seed % 3 - 1.0 + p;
            n.pitchPoints.push_back (point);
        }
        n.fillDefaultExpressionCurves();
        if ((i + seed) % 3 == 0)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.25, 0.5 + 0.1 * (seed % 4), 1.0 };
        }
        notes.push_back (n);
    }
    return notes;
}

NoteSequence::NoteList withoutIds (NoteSequence::NoteList notes)
{
    for (auto& n : notes)
        n.id = 0;
    return notes;
}

const NoteSequence::SequenceState* stateWithId (const NoteSequence& seq, int id)
{
    for (const auto& s : *seq.getStates())
        if (s.id == id)
            return &s;
    return nullptr;
}

/** Publishes a run of lists of other sizes, by copy, in place and by single edits. */
void publishOthers (NoteSequence& seq, int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        const int count = 1 + (round * 37) % 90;
        if (round % 3 == 0)
            seq.replaceAllNotes (notesFor (count, round, 500));
        else if (round % 3 == 1)
            seq.rewriteAllNotes ([&] (NoteSequence::NoteList& notes) {
                const auto fresh = notesFor (count, round, 500);
                notes.resize (fresh.size());
                std::copy (fresh.begin(), fresh.end(), notes.begin());
            });
        else
            seq.setNoteVelocity (500, 1 + round % 127);
    }
}
} // namespace

TEST (SnapshotRecycling, ListsAReaderAStateOrTheHistoryHoldAreNeverWritten)
{
    NoteSequence seq;
    const auto original = notesFor (40, 1);
    seq.replaceAllNotes (original);
    seq.pushUndoState();
    const int keptState = seq.logCurrentAsState ("Kept");
    seq.replaceAllNotes (notesFor (25, 2, 100));
    seq.logCurrentAsState ("Other");
    ASSERT_TRUE (seq.queueState (keptState)); // snapshots now carry the kept state's notes as pending

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto* held = reader.get();
    const auto heldVersion = reader.version();
    const auto heldPlayback = reader.notes().toVector();
    const auto heldPending = held->pendingStatePlaybackNotes->toVector();

    publishOthers (seq, 12); // many snapshots retired and refilled while the reader holds its own

    EXPECT_EQ (reader.get(), held);
    EXPECT_EQ (reader.version(), heldVersion);
    EXPECT_TRUE (reader.notes().toVector() == heldPlayback);
    EXPECT_TRUE (held->pendingStatePlaybackNotes->toVector() == heldPending);
    for (const auto& n : heldPlayback)
        ASSERT_EQ (held->findById (n.id)->noteNumber, n.noteNumber);
    reader.release();

    publishOthers (seq, 12); // the released snapshot may be refilled now
    const auto* kept = stateWithId (seq, keptState);
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (*kept->notes == original);

    while (seq.canUndo())
        seq.undo();
    EXPECT_TRUE (seq.copyNotes() == original);
}

TEST (SnapshotRecycling, EveryPublishedSnapshotMatchesTheNotes)
{
    // Sizes go up and down and chopped notes come and go, so refilled lists shrink and grow.
    NoteSequence seq;
    NoteSnapshotReader reader;
    const int counts[] = { 50, 50, 5, 200, 0, 3, 120, 120, 1 };
    int seed = 0;
    for (int count : counts)
    {
        SCOPED_TRACE (count);
        const auto notes = notesFor (count, ++seed);
        seq.replaceAllNotes (notes);

        seq.readSnapshotForAudio (reader);
        EXPECT_EQ (reader.version(), seq.version());
        EXPECT_TRUE (withoutIds (reader.notes().toVector()) == withoutIds (expandNotesForExport (notes)));
        EXPECT_EQ (reader.notes().idIndex().size(), reader.notes().size());
        for (const auto& n : reader.notes())
            ASSERT_EQ (reader.get()->findById (n.id), &n);
        reader.release();
    }
}

TEST (SnapshotRecycling, NotesRewrittenInPlaceRefillOnlyCellsNobodyHolds)
{
    NoteSequence seq;
    seq.replaceAllNotes (notesFor (30, 1));
    std::vector<int> ids;
    for (const auto& n : seq.copyNotes())
        ids.push_back (n.id);
    ids.push_back (9999); // an id the sequence does not have changes nothing
    int steps = 0;
    const auto rewriteStep = [&] {
        ++steps;
        seq.rewriteNotes (ids, [&] (size_t k, NoteData& n) {
            n.startBeat = (double) (k + steps);
            n.velocity = 1 + steps % 127;
        });
    };
    const auto addressesOf = [] (const NoteSequence::SharedNoteCells& cells) {
        std::set<const NoteData*> out;
        for (const auto& cell : *cells)
            out.insert (cell.get());
        return out;
    };

    // A window's copy and the audio's snapshot, held through many rewrites, keep what they saw.
    auto windowCopy = seq.shareNoteCells();
    std::vector<NoteData> seen;
    for (const auto& cell : *windowCopy)
        seen.push_back (*cell);
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto heard = reader.notes().toVector();
    for (int i = 0; i < 8; ++i)
    {
        rewriteStep();
        seq.releaseRetiredNotes();
    }
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_TRUE (*(*windowCopy)[i] == seen[i]) << i;
    EXPECT_TRUE (reader.notes().toVector() == heard);
    reader.release();
    windowCopy.reset();

    // Once nobody holds a step's cells, the step after next refills them in place.
    for (int i = 0; i < 3; ++i)
        rewriteStep();
    const auto released = addressesOf (seq.shareNoteCells());
    rewriteStep();
    rewriteStep();
    EXPECT_EQ (addressesOf (seq.shareNoteCells()), released);
    const auto notes = seq.copyNotes();
    ASSERT_EQ (notes.size(), 30u);
    for (size_t k = 0; k < notes.size(); ++k)
    {
        EXPECT_DOUBLE_EQ (notes[k].startBeat, (double) (k + steps));
        EXPECT_EQ (notes[k].velocity, 1 + steps % 127);
    }
    seq.readSnapshotForAudio (reader);
    EXPECT_TRUE (withoutIds (reader.notes().toVector()) == withoutIds (expandNotesForExport (notes)));
}
