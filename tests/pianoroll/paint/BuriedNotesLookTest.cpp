// The notes of a crowded view that lie under the top notes of their row are found once a paint,
// and every pass of that paint asks of each note in view whether it is one of them. Over a view of
// hundreds of thousands of notes in a process whose address space is nearly full, each look that
// asks the heap for memory (a row's counts through a map's node) or searches the whole answer
// made a frame wait seconds: a paint after the first finds them without the heap, and a note's
// answer is the same whatever its id.
#include "model/NoteData.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/paint/NarrowBentNote.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

/** What the paint's passes ask of one note. */
struct Answer
{
    bool buried, underTop;
    juce::Range<float> shown;
    bool operator== (const Answer& o) const { return buried == o.buried && underTop == o.underTop && shown == o.shown; }
};

/** A staircase of long bent notes on a dozen keys (a move past the sketch's start held them
    there, each to its own end), the second half of them copies of the first (pasted over it),
    ids from `firstId`, `idStep` apart. */
std::vector<model::NoteData> heldStaircase (int count, int firstId, int idStep)
{
    std::vector<model::NoteData> notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const int k = i % (count / 2);
        model::NoteData n;
        n.id = firstId + i * idStep;
        n.noteNumber = 60 + k % 12;
        n.startBeat = 0.0;
        n.lengthBeats = 40.0 + 0.5 * k;
        for (int p = 0; p < 12; ++p)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (p / 11.0, std::sin (k * 0.3 + p) * 1.5));
        notes.push_back (n);
    }
    return notes;
}

std::vector<Answer> answersOf (const pianoroll::BuriedNotes& buried, const std::vector<model::NoteData>& notes)
{
    std::vector<Answer> answers;
    for (const auto& n : notes)
        answers.push_back ({ buried.contains (&n), buried.liesUnderTop (&n), buried.shownPartOf (&n) });
    return answers;
}
} // namespace

TEST (BuriedNotesLook, AFrameAfterTheFirstFindsTheBuriedNotesWithoutTheHeapAndTheAnswersFollowNoId)
{
    RollPaintBench bench (1200, 700);
    bench.zoomToPixelsPerBeat (4.0f);
    bench.scrollTo (0.0, 76.0);
    const auto geometry = bench.geometry();
    const auto grid = bench.layout().grid;

    struct Case
    {
        const char* name;
        int firstId, idStep;
    };
    // Ids as a fresh sketch gives them, and ids far beyond any the notes in view would need.
    const Case cases[] = { { "ids from 1", 1, 1 }, { "far-flung ids", 50000000, 977 } };
    constexpr int count = 4000;
    std::vector<Answer> firstAnswers;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto notes = heldStaircase (count, c.firstId, c.idStep);
        std::vector<const model::NoteData*> lower, upper;
        for (const auto& n : notes)
            lower.push_back (&n);
        ASSERT_GT ((float) lower.size(), grid.getWidth()) << "the view must be crowded";

        pianoroll::BuriedNotes buried;
        buried.find (geometry, grid, pianoroll::NarrowBentNote::maxWidth, -1, lower, upper);
        const auto answers = answersOf (buried, notes);
        ASSERT_GT (buried.size(), (std::size_t) count / 2) << "the staircase must bury most of its notes";

        // The next frame of the same view.
        {
            const glimmerkey::testsupport::AllocationCounter allocations;
            buried.find (geometry, grid, pianoroll::NarrowBentNote::maxWidth, -1, lower, upper);
            EXPECT_EQ (allocations.count(), 0) << "a frame after the first asked the heap for memory";
        }
        EXPECT_TRUE (answersOf (buried, notes) == answers) << "the second frame found other notes";

        if (firstAnswers.empty())
            firstAnswers = answers;
        else
            EXPECT_TRUE (answers == firstAnswers) << "the notes' ids changed what was found";
        buried.clear();
        EXPECT_FALSE (buried.contains (&notes.back()));
    }
}
