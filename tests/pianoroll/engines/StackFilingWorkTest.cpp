// The stacked-copy search's filing within the work the message thread gives it: a span whose
// notes cost more to file than the work allows stops before a single curve is hashed (a frame
// after each drag step over a big pile would otherwise hash as many as the work let it, only to
// throw them away and start over in a job); a span that fits is filed whole, each of its notes
// hashed once, and the search answers.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

using namespace glimmerkey;

namespace
{
namespace stackfiling
{
/** `count` bent notes piled on beat 0, each a hair longer than the one before, and a copy of
    every fourth. */
pianoroll::RollNotes bentPile (int count)
{
    pianoroll::RollNotes::Cells cells;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.id = (int) cells.size() + 1;
        n.noteNumber = 60 + i % 5;
        n.lengthBeats = 1.0 + 0.001 * i;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, 0.3 * ((i + k) % 3), 0.0, 0.0, 0.0, 0.0, false, false });
        cells.push_back (std::make_shared<const model::NoteData> (n));
        if (i % 4 == 0)
        {
            n.id = (int) cells.size() + 1;
            cells.push_back (std::make_shared<const model::NoteData> (n));
        }
    }
    pianoroll::RollNotes notes;
    notes.assign (cells);
    return notes;
}
} // namespace stackfiling
} // namespace

TEST (StackFilingWork, AFilingBiggerThanTheWorkHashesNoCurveAndOneThatFitsHashesEachNoteOnce)
{
    constexpr double everything = std::numeric_limits<double>::infinity();
    const auto notes = stackfiling::bentPile (400);
    struct Case
    {
        const char* what;
        std::size_t work;
        bool answers;
    };
    const Case cases[] = {
        // The walk of the notes' places and a few hundred notes' filing: far less than the pile's.
        { "work for a few notes of the pile", 20000, false },
        { "no limit", pianoroll::StackSearchWork::unlimited, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pianoroll::StackedDuplicates finder;
        pianoroll::StackSearchWork work (c.work);
        bool answered = true;
        try
        {
            finder.refresh (notes, 1, {}, -1, -everything, everything, work);
        }
        catch (const pianoroll::StackSearchStopped&)
        {
            answered = false;
        }
        EXPECT_EQ (answered, c.answers);
        EXPECT_LE (work.spent(), c.work);
        EXPECT_EQ (finder.curvesHashed(), c.answers ? notes.size() : 0u);
        if (c.answers)
            EXPECT_FALSE (finder.duplicates().empty()) << "the copies are found";
    }
}
