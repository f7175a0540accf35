// The roll's note clipboard holds what was copied without a second copy of every note's curves.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/support/RollBench.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

namespace
{
/** Enough bent notes that a copy of each shows against the few blocks of a list of them, and
    few enough that their paste runs in place. */
constexpr int copiedNotes = 600;

model::NoteData byStart (std::vector<model::NoteData> notes, std::size_t index)
{
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    return notes[index];
}
} // namespace

TEST (NoteClipboard, CopyHoldsTheNotesWithoutCopyingThemAndPastesThemAsTheyWereAtTheCopy)
{
    RollBench bench;
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < copiedNotes; ++i)
        notes.push_back (benchsupport::bentNote (i));
    bench.sequence().replaceAllNotesWithNewIds (std::move (notes));
    bench.tick();
    ASSERT_TRUE (bench.typeKey ("Ctrl+A"));
    const auto before = bench.sequence().copyNotes();

    std::int64_t allocations = 0;
    {
        const testsupport::AllocationCounter counter;
        ASSERT_TRUE (bench.typeKey ("Ctrl+C"));
        allocations = counter.count();
    }
    // A copy of each note asks for its curve's block at least; a list of the notes (and the key's
    // own dispatch) a hundred or so blocks whatever the count.
    EXPECT_LT (allocations, copiedNotes / 2);

    // The originals move after the copy; the paste brings the notes as they were copied.
    ASSERT_TRUE (bench.typeKey ("Shift+Up"));
    ASSERT_NE (bench.sequence().findNote (before.front().id)->noteNumber, before.front().noteNumber);
    bench.state().tool.markerBeat = 1000.0;
    ASSERT_TRUE (bench.typeKey ("Ctrl+V"));
    const auto after = bench.sequence().copyNotes();
    ASSERT_EQ (after.size(), 2u * copiedNotes);
    const auto firstCopied = byStart (before, 0);
    const auto lastCopied = byStart (before, copiedNotes - 1);
    for (const auto& [pasted, copied] : { std::pair { byStart (after, copiedNotes), firstCopied },
                                          std::pair { byStart (after, 2 * copiedNotes - 1), lastCopied } })
    {
        EXPECT_EQ (pasted.noteNumber, copied.noteNumber);
        EXPECT_DOUBLE_EQ (pasted.startBeat, copied.startBeat - firstCopied.startBeat + 1000.0);
        EXPECT_TRUE (pasted.pitchPoints == copied.pitchPoints);
        EXPECT_NE (pasted.id, copied.id);
    }
}
