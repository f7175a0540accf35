// A session that replaces its notes (an arpeggio, unison voices) puts the notes it took back each
// after the note it followed, as if inserted one by one. Over tens of thousands of notes that
// used to be a search of the whole list and a shift of it per note: the notes are now threaded
// in by id and the list laid out once, and where each lands must not change.
#include "model/NoteSequence.h"
#include "pianoroll/sessions/NoteReplacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace glimmerkey;
using glimmerkey::pianoroll::PlacedNote;

namespace
{
model::NoteData replacedNote (int id, double start = 0.0)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = 40 + id % 40;
    n.startBeat = start;
    n.lengthBeats = 0.5;
    n.pitchPoints.push_back ({ 0.0, 0.1 * (id % 7), 0, 0, 0, 0, false, false });
    return n;
}

std::vector<int> idsOf (const model::NoteSequence& sequence)
{
    std::vector<int> ids;
    for (const auto& n : sequence.copyNotes())
        ids.push_back (n.id);
    return ids;
}
} // namespace

TEST (PutBack, EachNoteLandsWhereInsertingOneByOneWouldPutIt)
{
    struct Case
    {
        const char* what;
        std::vector<int> list;
        std::vector<std::pair<int, int>> putBack; // id, the id it followed
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "after the note it followed", { 1, 2, 3 }, { { 4, 2 } }, { 1, 2, 4, 3 } },
        { "first of the list", { 1, 2, 3 }, { { 4, -1 } }, { 4, 1, 2, 3 } },
        { "its neighbour gone: at the end", { 1, 2, 3 }, { { 4, 99 } }, { 1, 2, 3, 4 } },
        { "an id already there is left alone", { 1, 2, 3 }, { { 2, 3 }, { 4, 2 } }, { 1, 2, 4, 3 } },
        { "a chain after a note put back", { 1, 2 }, { { 3, -1 }, { 4, 3 }, { 5, 4 } }, { 3, 4, 5, 1, 2 } },
        { "two after one note: the later nearer it", { 1, 2 }, { { 3, 1 }, { 4, 1 } }, { 1, 4, 3, 2 } },
        { "two firsts: the later first", { 1 }, { { 3, -1 }, { 4, -1 } }, { 4, 3, 1 } },
        { "an id twice: the first kept", { 1, 2 }, { { 3, 2 }, { 3, 1 } }, { 1, 2, 3 } },
        { "following itself: at the end", { 1, 2 }, { { 3, 3 } }, { 1, 2, 3 } },
        { "into an empty list", {}, { { 3, 7 }, { 4, 3 }, { 5, -1 } }, { 5, 3, 4 } },
        { "after a note that came back after its neighbour", { 1, 2 }, { { 3, 9 }, { 4, 3 }, { 5, 1 } }, { 1, 5, 2, 3, 4 } },
    };
    for (const auto& c : cases)
    {
        model::NoteSequence sequence;
        model::NoteSequence::NoteList list;
        for (const int id : c.list)
            list.push_back (replacedNote (id));
        sequence.replaceAllNotes (list);
        std::vector<PlacedNote> placed;
        for (const auto& [id, previous] : c.putBack)
            placed.push_back ({ std::make_shared<const model::NoteData> (replacedNote (id, 1.0)), previous });
        pianoroll::putBack (sequence, placed);
        EXPECT_EQ (idsOf (sequence), c.expected) << c.what;
    }
}

// The notes a session took from anywhere in a sketch come back exactly as they were, in their
// places: taken from the front, the end, runs and single notes, after the notes it showed leave.
TEST (PutBack, TakenNotesComeBackExactlyWhereTheyWere)
{
    model::NoteSequence::NoteList original;
    for (int i = 0; i < 300; ++i)
        original.push_back (replacedNote (i + 1, i * 0.125));
    std::mt19937 random (3);
    for (int round = 0; round < 4; ++round)
    {
        model::NoteSequence sequence;
        sequence.replaceAllNotes (original);
        const auto before = sequence.copyNotes();
        std::set<int> taken { 1, 2, 300 };
        for (int i = 0; i < 120; ++i)
            taken.insert (1 + (int) (random() % 300));
        pianoroll::NoteReplacement replacement;
        replacement.takeSources (sequence, taken);
        std::vector<model::NoteData> shown;
        for (int i = 0; i < 50 * round; ++i)
            shown.push_back (replacedNote (0, i * 0.5));
        replacement.show (sequence, shown);
        replacement.takeBack (sequence);
        EXPECT_EQ (sequence.copyNotes(), before) << "round " << round;

        // Swapped in and out again, the sketch stays as it was.
        replacement.swapIn (sequence);
        replacement.takeBack (sequence);
        EXPECT_EQ (sequence.copyNotes(), before) << "round " << round << ", again";
    }
}
