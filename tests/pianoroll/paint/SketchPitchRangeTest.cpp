// The pitch range a pitch-driven gradient spans is every note's, asked at each paint after an
// edit: a frame after an edit of one note of a big sketch walks that note's part of the list
// alone, and the range still follows the edit.
#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (SketchPitchRange, AFrameAfterAnEditOfOneNoteWalksOnlyItsChunkAndFollowsTheEdit)
{
    RollPaintBench bench (400, 300);
    constexpr int count = 6 * (int) model::NoteCellList::chunkSize;
    std::vector<int> ids;
    {
        const model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 50 + i % 12;
            n.startBeat = 0.25 * i;
            n.lengthBeats = 0.5;
            n.pitchPoints = { RollPaintBench::pitchPoint (0.5, (i % 5) * 0.25) };
            ids.push_back (bench.addNote (n));
        }
    }
    bench.render();
    struct Edit
    {
        const char* what;
        int key;
    };
    const Edit edits[] = {
        { "one note raised past every other", 100 },
        { "one note lowered past every other", 20 },
        { "that note back among the others", 55 },
    };
    const int edited = ids[(std::size_t) count / 2];
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.what);
        const auto note = bench.sequence.findNote (edited);
        ASSERT_TRUE (note.has_value());
        bench.sequence.moveNote (edited, e.key, note->startBeat);
        const auto walked = bench.memory.frame.pitchRangeNotesWalked();
        bench.render();
        EXPECT_LE (bench.memory.frame.pitchRangeNotesWalked() - walked, model::NoteCellList::chunkSize);
        const auto& colours = bench.memory.frame.colours;
        const auto all = pianoroll::sketchPitchRange (bench.sequence.copyNotes());
        EXPECT_DOUBLE_EQ (colours.pitchLow, all.getStart());
        EXPECT_DOUBLE_EQ (colours.pitchHigh, all.getEnd());
        EXPECT_TRUE (e.key > 62 ? all.getEnd() > e.key : e.key < 50 ? all.getStart() == e.key : all.getEnd() < 63.0);
    }
}
