#include "pianoroll/core/RollNotes.h"

#include "model/NoteSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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
    // in one of many chunks, most of them shared from one list to the next.
    for (const int noteCount : { 60, 700 })
    {
        SCOPED_TRACE (noteCount);
        model::NoteSequence seq;
        std::mt19937 random (78);
        for (int i = 0; i < noteCount; ++i)
            seq.addNote (noteAt (i * 0.5, 20 + (int) (random() % 90), random() % 4 == 0, random() % 5 == 0));
        pianoroll::RollNotes kept;
        kept.assign (seq.shareNoteCells());
        expectSameAsFresh (kept, seq);

        for (int round = 0; round < 200; ++round)
        {
            SCOPED_TRACE (round);
            // The kept copy holds the model's notes in its order (checked after every edit): the
            // note to edit and the list's ends are read from it, and only a reversal copies them.
            const int id = kept[random() % kept.size()].id;
            switch (random() % 11)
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
                default:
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
