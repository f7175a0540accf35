// The selection's bounds reach every pitch a selected note's curve passes through, also where the
// curve swings past its points and an earlier note's pitches do not already cover the swing.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/notes/SelectionBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
namespace model = glimmerkey::model;
namespace pr = glimmerkey::pianoroll;

model::NoteData plainNote (int id, int key)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = key;
    n.startBeat = 0.0;
    n.lengthBeats = 1.0;
    return n;
}

/** A note at key 66 whose curve leaves and returns to its pitch at its two points, swinging by
    handles of `swing` semitones on both: its middle lies three quarters of the swing away. */
model::NoteData swingingNote (int id, double swing)
{
    auto n = plainNote (id, 66);
    n.startBeat = 2.0;
    n.pitchPoints = { { 0.0, 0.0, 0.0, 0.0, 0.3, swing, false, false }, { 1.0, 0.0, -0.3, swing, 0.0, 0.0, false, false } };
    return n;
}
} // namespace

TEST (SelectionBounds, ReachTheSwingOfACurveBetweenItsPointsAfterOtherNotes)
{
    struct Case
    {
        const char* name;
        double swing;
        double low, high;
    };
    // The plain notes at keys 60 and 72 come first; the curve's swing reaches 66 + 0.75 x swing.
    const Case cases[] = {
        { "a swing up past the highest note", 10.0, 60.0, 73.5 },
        { "a swing down past the lowest note", -10.0, 58.5, 72.0 },
        { "a swing inside the other notes' pitches", 4.0, 60.0, 72.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pr::RollNotes::Cells cells = { std::make_shared<const model::NoteData> (plainNote (1, 60)),
                                       std::make_shared<const model::NoteData> (plainNote (2, 72)),
                                       std::make_shared<const model::NoteData> (swingingNote (3, c.swing)) };
        pr::RollNotes notes;
        notes.assign (cells);
        pr::RollSelection selection;
        selection.notes = { 1, 2, 3 };
        const auto b = pr::selectionBoxes::selectionBounds (notes, selection);
        ASSERT_FALSE (b.empty);
        EXPECT_NEAR (b.minPitch, c.low, 0.01);
        EXPECT_NEAR (b.maxPitch, c.high, 0.01);
        EXPECT_DOUBLE_EQ (b.minBeat, 0.0);
        EXPECT_DOUBLE_EQ (b.maxBeat, 3.0);
    }
}
