#include "pianoroll/core/RollNotes.h"

#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>

using namespace glimmerkey;

namespace
{
model::NoteData noteAt (double start, int pitch, bool bent, bool withLfo)
{
    model::NoteData n;
    n.startBeat = start;
    n.lengthBeats = 1.0;
    n.noteNumber = pitch;
    if (bent)
        n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 3.0 } };
    if (withLfo)
        n.pitchLfos.emplace_back();
    return n;
}

/** What a copy made from nothing holds: its rows, its LFO count and every id's note. */
void expectSameAsFresh (const pianoroll::RollNotes& kept, model::NoteSequence& seq)
{
    pianoroll::RollNotes fresh;
    fresh.assign (seq.shareNoteCells());
    ASSERT_EQ (kept.size(), fresh.size());
    EXPECT_EQ (kept.rowsInUse().words[0], fresh.rowsInUse().words[0]);
    EXPECT_EQ (kept.rowsInUse().words[1], fresh.rowsInUse().words[1]);
    EXPECT_EQ (kept.pitchLfoNoteCount(), fresh.pitchLfoNoteCount());
    for (std::size_t i = 0; i < fresh.size(); ++i)
        ASSERT_EQ (&kept[i], &fresh[i]) << "the copy holds the model's cells in the model's order, at " << i;
    for (const auto& note : fresh)
    {
        ASSERT_NE (kept.findById (note.id), nullptr) << note.id;
        EXPECT_EQ (kept.findById (note.id), fresh.findById (note.id)) << note.id;
    }
    // The sketch's end and its solo count, kept per chunk of cells, as a walk of every note finds
    // them (the model's own notes, which the fresh copy holds: no copy of each note is needed).
    double end = 0.0, audibleEnd = 0.0;
    int solos = 0;
    for (const auto& note : fresh)
    {
        end = std::max (end, note.startBeat + note.lengthBeats);
        if (! note.ghosted)
            audibleEnd = std::max (audibleEnd, note.startBeat + note.lengthBeats);
        solos += note.solo ? 1 : 0;
    }
    EXPECT_EQ (kept.contentEnd(), end);
    EXPECT_EQ (kept.audibleContentEnd(), audibleEnd);
    EXPECT_EQ (kept.soloCount(), solos);
}
} // namespace

TEST (RollNotesRefresh, AKeptCopyRefreshedAfterEachEditMatchesOneMadeFromNothing)
{
    // The copy revisits only the cells an edit changed: its rows in use, LFO count and id index
    // must still be those of every note, after moves across the keyboard, bends, LFOs, inserts,
    // removals, undo and a reversed list; in a sketch shorter than one shared chunk of cells and
    // in one of many chunks, most of them shared from one list to the next; and after key edits
    // of every note of a sketch big enough for its refresh to be shared among helpers.
    // The biggest sketch, put in at once, takes a few rounds, every other one such an edit.
    for (const int noteCount : { 60, 700, 2100 })
    {
        SCOPED_TRACE (noteCount);
        const bool big = noteCount > 1000;
        const int rounds = big ? 6 : 200;
        model::NoteSequence seq;
        std::mt19937 random (78);
        model::NoteSequence::NoteList first;
        for (int i = 0; i < noteCount; ++i)
            first.push_back (noteAt (i * 0.5, 20 + (int) (random() % 90), random() % 4 == 0, random() % 5 == 0));
        if (big)
            seq.replaceAllNotesWithNewIds (std::move (first));
        else
            for (const auto& note : first)
                seq.addNote (note);
        pianoroll::RollNotes kept;
        kept.assign (seq.shareNoteCells());
        expectSameAsFresh (kept, seq);

        for (int round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE (round);
            // The kept copy holds the model's notes in its order (checked after every edit): the
            // note to edit and the list's ends are read from it, and only a reversal copies them.
            const int id = kept[random() % kept.size()].id;
            const auto kind = ! big ? random() % 11 : round % 2 == 0 ? 11 + (unsigned) (round / 2) % 2 : random() % 11;
            switch (kind)
            {
                case 0: seq.moveNote (id, (int) (random() % 128), (double) (random() % 64) / 2.0); break;
                case 1: seq.setPitchPoints (id, { { 0.0, 0.0 }, { 1.0, -(double) (random() % 40) } }); break;
                case 2: seq.setPitchPoints (id, {}); break;
                case 3: seq.addNote (noteAt ((double) (random() % 64), (int) (random() % 128), false, random() % 2 == 0)); break;
                case 4: seq.removeNote (id); break;
                case 5: seq.pushUndoState(); break;
                case 6: seq.undo(); break;
                // The sketch's end and its solos: the last note lengthened or cut, notes ghosted,
                // a solo set.
                case 7: seq.setNoteLength (kept[kept.size() - 1].id, 0.25 + (double) (random() % 40)); break;
                case 8: seq.setNoteGhosted (id, random() % 2 == 0); break;
                case 9: seq.setSoloFromSet ({ id, kept[0].id }); break;
                // A key edit of the whole selection: every note moved in time, or transposed.
                case 11:
                case 12:
                {
                    const bool inTime = kind == 11;
                    seq.beginBatch();
                    for (const auto& note : seq.copyNotes())
                        if (inTime)
                            seq.setNoteTiming (note.id, note.startBeat + 0.25, note.lengthBeats);
                        else
                            seq.moveNote (note.id, std::clamp (note.noteNumber + 1, 0, 127), note.startBeat);
                    seq.endBatch();
                    break;
                }
                case 10:
                {
                    auto reversed = seq.copyNotes();
                    std::reverse (reversed.begin(), reversed.end());
                    seq.replaceAllNotes (reversed);
                    break;
                }
            }
            if (seq.noteCount() < 10)
                for (int k = 0; k < 20; ++k)
                    seq.addNote (noteAt ((double) k, 30 + k, k % 3 == 0, k % 4 == 0));
            kept.assign (seq.shareNoteCells());
            expectSameAsFresh (kept, seq);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST (RollNotesRefresh, ARefreshLooksOnlyAtTheChunksWhoseCellsChanged)
{
    // What a refresh costs follows what the edit changed: one note's edit among many chunks looks
    // at its chunk and the list's last one, and an edit of every note at each note once (its
    // rows, LFO flag, id and the sketch's end are summed in the same pass).
    constexpr int noteCount = 20 * (int) model::NoteCellList::chunkSize;
    struct Case
    {
        const char* edit;
        std::size_t mostLookedAt;
    };
    for (const auto& c : { Case { "one note bent", 2 * model::NoteCellList::chunkSize }, Case { "the last note removed", model::NoteCellList::chunkSize },
                           Case { "every note moved in time", (std::size_t) noteCount }, Case { "every note transposed", (std::size_t) noteCount } })
    {
        SCOPED_TRACE (c.edit);
        model::NoteSequence seq;
        model::NoteSequence::NoteList notes;
        for (int i = 0; i < noteCount; ++i)
            notes.push_back (noteAt (i * 0.25, 30 + i % 60, i % 3 == 0, i % 7 == 0));
        seq.replaceAllNotesWithNewIds (std::move (notes));
        pianoroll::RollNotes kept;
        kept.assign (seq.shareNoteCells());
        const std::string edit = c.edit;
        const auto all = seq.copyNotes();
        if (edit == "one note bent")
            seq.setPitchPoints (all[(std::size_t) noteCount / 2].id, { { 0.0, 0.0 }, { 1.0, 30.0 } });
        else if (edit == "the last note removed")
            seq.removeNote (all.back().id);
        else
        {
            seq.beginBatch();
            for (const auto& note : all)
                if (edit == "every note moved in time")
                    seq.setNoteTiming (note.id, note.startBeat + 1.0, note.lengthBeats);
                else
                    seq.moveNote (note.id, note.noteNumber + 12, note.startBeat);
            seq.endBatch();
        }
        kept.assign (seq.shareNoteCells());
        EXPECT_LE (kept.notesLookedAtLastRefresh(), c.mostLookedAt);
        expectSameAsFresh (kept, seq);
    }
}

// A take-in that runs out of memory part way may already have grown its places for the new,
// longer list, or pointed some of them into it, and that list goes with the exception: the copy
// is left empty, and the next take-in makes it whole.
TEST (RollNotesRefresh, ATakeInThatRunsOutOfMemoryPartWayLeavesNoPlaceInTheListItDropped)
{
    model::NoteSequence seq;
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 2100; ++i)
        notes.push_back (noteAt (i * 0.5, 30 + i % 60, i % 3 == 0, i % 7 == 0));
    seq.setNotesWithNewIds (notes);
    pianoroll::RollNotes kept;
    kept.assign (seq.shareNoteCells());
    for (int skipped = 0; skipped < 40; ++skipped)
    {
        SCOPED_TRACE (skipped);
        // Every round a longer list, moved and with new ids: every place of the copy changes.
        auto grown = seq.copyNotes();
        for (auto& note : grown)
            note.startBeat += 0.25;
        for (int i = 0; i < 300; ++i)
            grown.push_back (noteAt (5000.0 + i, 50, false, false));
        seq.replaceAllNotesWithNewIds (std::move (grown));
        bool failed = false;
        {
            // The new list lives only through the take-in, as a tick's publish that was replaced.
            auto cells = seq.shareNoteCells();
            testsupport::FailingAllocationAt failing (skipped);
            try
            {
                kept.assign (std::move (cells));
            }
            catch (const std::bad_alloc&)
            {
            }
            failed = failing.failed();
        }
        if (failed)
            ASSERT_EQ (kept.size(), 0u) << "a take-in cut short kept places in the list it was taking";
        else
            expectSameAsFresh (kept, seq);
        kept.assign (seq.shareNoteCells());
        expectSameAsFresh (kept, seq);
        if (! failed || ::testing::Test::HasFailure())
            break;
    }
}
