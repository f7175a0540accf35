// Moving notes outside the highlighted key onto it, or deleting them: one undo step each.
#include "TuningSnapFixture.h"

#include "pianoroll/tuning/ScaleSnap.h"

using namespace glimmerkey;
using glimmerkey::test::TuningSnapRoll;

namespace
{
// Tests switch the highlight on through highlight() before they snap; the one that checks the
// highlight's absence makes its first call without it.
class ScaleSnap : public TuningSnapRoll
{
protected:
    // Root is a pitch class counted from C (2 is D, 9 is A) and mode an index: 0 major, 1 minor, 2
    // Dorian, 6 Locrian.
    void highlight (int root, int mode)
    {
        // Taken by reference, since a copy would leave the roll's own scale unchanged.
        auto& scale = bench.state().scale;
        scale.highlight = true;
        scale.root = root;
        scale.mode = mode;
    }
};
} // namespace

TEST_F (ScaleSnap, NotesMoveToTheNearestKeyWithTiesFollowingTheCurve)
{
    highlight (0, 0); // C major
    const int flat = bench.addNote (61, 0.0, 1.0);
    // Key 61 lies one semitone from both 60 and 62. The unbent note takes the lower key; this one,
    // whose curve rises to 0.5, takes the upper.
    const int rising = addBent (61, 1.0, 0.0, 0.5);
    const int high = bench.addNote (70, 2.0, 1.0);
    const int inside = bench.addNote (64, 3.0, 1.0);
    // Read after the notes are added, so the difference below is the snap's alone.
    const int depth = bench.undoDepth();

    pianoroll::scalesnap::snapNotesToScale (ctx(), false);
    EXPECT_EQ (bench.note (flat)->noteNumber, 60);
    EXPECT_EQ (bench.note (rising)->noteNumber, 62);
    EXPECT_EQ (bench.note (high)->noteNumber, 69);
    EXPECT_EQ (bench.note (inside)->noteNumber, 64);
    // Four notes, but 64 is already in C major and is not counted.
    EXPECT_EQ (bench.toast(), "Snapped 3 notes to C major");
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.note (flat)->noteNumber, 61);
    EXPECT_EQ (bench.note (rising)->noteNumber, 61);
}

TEST_F (ScaleSnap, EdgesOfTheKeyRange)
{
    highlight (0, 6); // C Locrian: no G, so 127 can only go down
    const int top = bench.addNote (127, 0.0, 1.0);
    // The bend adds 12 to the key, so anything above 127 - 12 = 115 would sound past the top key.
    // 115 is a G, itself outside this scale, so the check is a bound and not an exact key.
    const int bentUp = addBent (122, 1.0, 12.0, 12.0); // curve 12 up: no key above 115
    pianoroll::scalesnap::snapNotesToScale (ctx(), false);
    EXPECT_EQ (bench.note (top)->noteNumber, 126);
    EXPECT_LE (bench.note (bentUp)->noteNumber, 115);
}

TEST_F (ScaleSnap, OnlyTheSelectionCountsWhenThereIsOne)
{
    highlight (0, 0);
    const int selected = bench.addNote (61, 0.0, 1.0);
    const int other = bench.addNote (63, 1.0, 1.0);
    bench.state().selection.notes.insert (selected);
    // Starts false so that the check below proves the call set it.
    bool selectionOnly = false;
    // 63 is outside C major too; a count of 2 would mean the selection was ignored.
    EXPECT_EQ (pianoroll::scalesnap::countNotesOutsideScale (ctx(), 0, 0, selectionOnly), 1);
    EXPECT_TRUE (selectionOnly);
    pianoroll::scalesnap::snapNotesToScale (ctx(), false);
    EXPECT_EQ (bench.note (selected)->noteNumber, 60);
    EXPECT_EQ (bench.note (other)->noteNumber, 63);
    EXPECT_EQ (bench.toast(), "Snapped 1 note to C major");
}

TEST_F (ScaleSnap, DeletionIsOneUndoStepAndLeavesNoLoneGroupMember)
{
    highlight (2, 2); // D Dorian
    const int keep = bench.addNote (62, 0.0, 1.0);
    const int gone = bench.addNote (63, 0.0, 1.0);
    bench.addNote (66, 1.0, 1.0);
    // Grouping comes before the depth is read, so it cannot be mistaken for part of the deletion's
    // step.
    bench.sequence().rewriteAllNotes ([&] (model::NoteSequence::NoteList& list) {
        for (auto& n : list)
            if (n.id == keep || n.id == gone)
                n.groupId = 7;
    });
    bench.state().selection.primaryId = -1;
    const int depth = bench.undoDepth();

    pianoroll::scalesnap::snapNotesToScale (ctx(), true);
    EXPECT_EQ (bench.sequence().copyNotes().size(), 1u);
    // 63 was the only other member of group 7, so its deletion must also clear the group of the
    // note that stays.
    EXPECT_EQ (bench.note (keep)->groupId, 0);
    EXPECT_EQ (bench.toast(), "Deleted 2 notes outside D Dorian");
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().copyNotes().size(), 3u);
    // The same undo step must restore the group id along with the deleted notes.
    EXPECT_EQ (bench.note (keep)->groupId, 7);
}

TEST_F (ScaleSnap, NothingHappensWithoutTheHighlightOrOnAnEqualDivisionGrid)
{
    const int id = bench.addNote (61, 0.0, 1.0);
    // Asks for deletion, so a missed highlight check would remove the note outright.
    pianoroll::scalesnap::snapNotesToScale (ctx(), true);
    highlight (0, 0);
    // The highlight is on by now, which leaves the 19-step grid as the only reason to do nothing.
    bench.state().grid.edo = 19;
    pianoroll::scalesnap::snapNotesToScale (ctx(), false);
    EXPECT_EQ (bench.note (id)->noteNumber, 61);
    EXPECT_TRUE (bench.toast().isEmpty());
}

TEST (ScaleLabel, NamesMajorMinorAndModes)
{
    EXPECT_EQ (pianoroll::scalesnap::scaleLabel (0, 2, false), "C Dorian");
    EXPECT_EQ (pianoroll::scalesnap::scaleLabel (9, 1, false), "A minor");
    // The last argument is true here, and pitch class 10 is spelled with a flat.
    EXPECT_EQ (pianoroll::scalesnap::scaleLabel (10, 0, true), "Bb major");
}
