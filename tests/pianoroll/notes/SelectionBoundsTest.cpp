// The selection's bounds reach every pitch a selected note's curve passes through, also where the
// curve swings past its points and an earlier note's pitches do not already cover the swing; and they
// follow every change of the notes and of what is selected.
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/notes/SelectionBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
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

// The bounds are kept between asks while nothing changes (a large selection is measured at each
// paint and pointer move): every change of the notes, of the selected set or of the primary note
// is measured again, also when one list object is handed new notes in place.
TEST (SelectionBounds, FollowEveryChangeOfTheNotesTheSetAndThePrimary)
{
    pr::RollNotes notes;
    notes.assign (pr::RollNotes::Cells { std::make_shared<const model::NoteData> (plainNote (1, 60)),
                                         std::make_shared<const model::NoteData> (plainNote (2, 72)) });
    pr::RollSelection selection;
    selection.notes = { 1 };
    const auto highest = [&] { return pr::selectionBoxes::selectionBounds (notes, selection).maxPitch; };
    EXPECT_DOUBLE_EQ (highest(), 60.0);
    EXPECT_DOUBLE_EQ (highest(), 60.0); // asked again, unchanged

    auto moved = plainNote (1, 64);
    notes.assign (pr::RollNotes::Cells { std::make_shared<const model::NoteData> (moved),
                                         std::make_shared<const model::NoteData> (plainNote (2, 72)) });
    EXPECT_DOUBLE_EQ (highest(), 64.0) << "the same list object given moved notes";

    selection.notes.insert (2);
    EXPECT_DOUBLE_EQ (highest(), 72.0) << "a note added to the set";

    selection.notes.clear();
    selection.primaryId = 2;
    EXPECT_DOUBLE_EQ (highest(), 72.0) << "the primary alone";
    selection.primaryId = 1;
    EXPECT_DOUBLE_EQ (highest(), 64.0) << "another primary";

    const auto copy = notes; // a copy holds the same notes and answers alike
    EXPECT_DOUBLE_EQ (pr::selectionBoxes::selectionBounds (copy, selection).maxPitch, 64.0);
    notes.clear();
    EXPECT_TRUE (pr::selectionBoxes::selectionBounds (notes, selection).empty) << "the notes gone";
}

TEST (SelectionBounds, AnEditOfOneNoteOfABigSelectionWalksOnlyItsPartOfTheList)
{
    // A thousand selected notes in a list of chunks; an edit makes a list that shares every
    // chunk but the edited note's, as the model's publish does.
    constexpr int count = 1000;
    pr::RollNotes::Cells cells;
    pr::RollSelection selection;
    for (int i = 0; i < count; ++i)
    {
        cells.push_back (std::make_shared<const model::NoteData> (plainNote (i + 1, 40 + i % 24)));
        selection.notes.insert (i + 1);
    }
    auto list = std::make_shared<const model::NoteCellList> (cells);
    pr::RollNotes notes;
    notes.assign (list);
    const auto first = pr::selectionBoxes::selectionBounds (notes, selection);
    EXPECT_DOUBLE_EQ (first.maxPitch, 63.0);

    struct Edit
    {
        const char* name;
        int key;
        double low, high;
    };
    const Edit edits[] = {
        { "the middle note raised past every other", 100, 40.0, 100.0 },
        { "the middle note lowered past every other", 12, 12.0, 63.0 },
        { "the middle note back among the others", 50, 40.0, 63.0 },
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        cells[count / 2] = std::make_shared<const model::NoteData> (plainNote (count / 2 + 1, e.key));
        list = std::make_shared<const model::NoteCellList> (cells, *list, nullptr);
        notes.assign (list);
        const auto walkedBefore = pr::selectionBoxes::selectionBoundsNotesWalked();
        const auto b = pr::selectionBoxes::selectionBounds (notes, selection);
        EXPECT_DOUBLE_EQ (b.minPitch, e.low);
        EXPECT_DOUBLE_EQ (b.maxPitch, e.high);
        EXPECT_LE (pr::selectionBoxes::selectionBoundsNotesWalked() - walkedBefore, model::NoteCellList::chunkSize);
    }

    // A change of what is selected measures every note again.
    selection.notes.erase (count / 2 + 1);
    const auto walkedBefore = pr::selectionBoxes::selectionBoundsNotesWalked();
    EXPECT_DOUBLE_EQ (pr::selectionBoxes::selectionBounds (notes, selection).minPitch, 40.0);
    EXPECT_GE (pr::selectionBoxes::selectionBoundsNotesWalked() - walkedBefore, (std::size_t) count);
}

namespace
{
/** A bent note as a take leaves it (a dozen points, flat handles), at key 40..87 by `i`. */
model::NoteData takeNote (int id, int i)
{
    auto n = plainNote (id, 40 + i % 48);
    n.startBeat = i * 0.125;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}
} // namespace

// A move of a whole selection (Left, a drag's step) hands the roll a list of which every note is
// new, and the box is measured again over all of them. Over a sketch pasted over itself the
// notes lie apart in memory, and each note met once more after the first walk was a miss of the
// cache: only the curves that can still reach past every note's outline (a few at the top and
// bottom of each part of the list that is measured on its own) are read again.
TEST (SelectionBounds, AfterAMoveOfAStackedSelectionOnlyTheCurvesAtItsEdgesAreReadAgain)
{
    constexpr int sketchNotes = 600;
    for (const int copies : { 1, 4 })
    {
        SCOPED_TRACE (copies);
        pr::RollNotes::Cells before, after;
        pr::RollSelection selection;
        int id = 1;
        for (int copy = 0; copy < copies; ++copy)
            for (int i = 0; i < sketchNotes; ++i, ++id)
            {
                auto n = takeNote (id, i);
                before.push_back (std::make_shared<const model::NoteData> (n));
                n.startBeat -= 0.125;
                after.push_back (std::make_shared<const model::NoteData> (n));
                selection.notes.insert (id);
            }
        pr::RollNotes notes;
        notes.assign (std::make_shared<const model::NoteCellList> (before));
        const auto first = pr::selectionBoxes::selectionBounds (notes, selection);
        notes.assign (std::make_shared<const model::NoteCellList> (after));
        const auto readBefore = pr::selectionBoxes::selectionBoundsCurvesReadAgain();
        const auto moved = pr::selectionBoxes::selectionBounds (notes, selection);
        const auto readAgain = pr::selectionBoxes::selectionBoundsCurvesReadAgain() - readBefore;
        const std::size_t parts = (before.size() + model::NoteCellList::chunkSize - 1) / model::NoteCellList::chunkSize;
        EXPECT_LE (readAgain, 6 * parts) << "of " << before.size() << " selected notes in " << parts << " parts";
        EXPECT_DOUBLE_EQ (moved.minBeat, first.minBeat - 0.125);
        EXPECT_DOUBLE_EQ (moved.maxBeat, first.maxBeat - 0.125);
        EXPECT_DOUBLE_EQ (moved.minPitch, first.minPitch);
        EXPECT_DOUBLE_EQ (moved.maxPitch, first.maxPitch);
        EXPECT_GT (moved.maxPitch, 87.0) << "the highest curve's swing is in the box";
    }
}
