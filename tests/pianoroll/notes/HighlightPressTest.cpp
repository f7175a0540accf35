// The Highlight tool's press: a rubber band that replaces the selection (or adds to it with
// Shift), a press on a selected note moving the whole selection with its primary kept, and the
// selection box's handles stretching it.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace highlightpresstest
{
// Three one-beat notes on rising rows, with the Highlight tool already chosen: a on row 60 from
// beat 2, b on row 62 from beat 3, c on row 64 from beat 5. Beat 4 to 5 stays empty, so a band can
// take in a and b without c. Nothing is selected at first.
struct HighlightRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    int a = -1, b = -1, c = -1;

    HighlightRoll()
    {
        a = bench.addNote (60, 2.0, 1.0);
        b = bench.addNote (62, 3.0, 1.0);
        c = bench.addNote (64, 5.0, 1.0);
        bench.showAround (0.0, 62.0);
        bench.state().tool.tool = pr::toolSelect;
    }
    // Returns the roll's live selection, so a test can seed it without a press and read the
    // outcome through the same reference.
    auto& selection() { return bench.state().selection; }
};

TEST (HighlightPress, ABandReplacesTheSelectionOrAddsToItWithShift)
{
    HighlightRoll roll;
    // c is seeded so that its absence afterwards proves the band replaced the selection.
    roll.selection().notes.insert (roll.c);
    // A press on an unselected note starts a band; it does not select that note by itself.
    roll.bench.pressOnNote (2.5, 60);
    // The band spans beats 2.5 to 3.8 and pitches 60 to 62.5: it meets a and b, and stops short of
    // c at beat 5.
    roll.bench.dragTo (3.8, 62.5);
    roll.bench.release();
    EXPECT_TRUE (roll.selection().notes.contains (roll.a));
    EXPECT_TRUE (roll.selection().notes.contains (roll.b));
    EXPECT_FALSE (roll.selection().notes.contains (roll.c));
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    // Starts above c's row and ends just under its middle, so c is the one note inside. The count
    // of 3 below is c plus the kept a and b. Shift goes with the press and the drag alike, as each
    // call takes its own modifiers.
    roll.bench.pressOnGrid (4.8, 65.0, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    roll.bench.dragTo (5.9, 63.5, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    roll.bench.release();
    EXPECT_EQ (roll.selection().notes.size(), 3u);
}

TEST (HighlightPress, AClickSelectsTheNoteItLandsOnFlatOrBentAndNothingBesideIt)
{
    // A click is a band of no size: a bent note is caught where its drawn curve runs, which no
    // sample of the curve need hit exactly.
    const struct
    {
        const char* name;
        double beat, pitch;
        // bentOne says which note a hit must find, the bent one or a; it is read only when
        // selected is true.
        bool selected, bentOne;
    } cases[] = {
        { "the flat note's body", 2.4, 60.0, true, false },
        { "the bent note's curve half way up", 8.5, 64.0, true, true },
        { "the bent note's curve near its end", 8.93, 65.72, true, true },
        { "the bent note's own row, under its curve", 8.5, 62.0, false, false },
        { "above the bent note's curve", 8.5, 66.0, false, false },
        { "empty grid", 5.5, 58.0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HighlightRoll roll;
        const int bent = roll.bench.addNote (62, 8.0, 1.0);
        // Rises four semitones over the one beat, so the curve is at 62 + 4 * 0.5 = 64 at beat 8.5
        // and at 62 + 4 * 0.93 = 65.72 at beat 8.93, the pitches pressed in the table.
        roll.bench.sequence().setPitchPoints (bent, { { 0.0, 0.0 }, { 1.0, 4.0 } });
        roll.bench.tick();
        roll.bench.pressOnGrid (c.beat, c.pitch);
        roll.bench.release();
        const auto& chosen = roll.selection().notes;
        EXPECT_EQ (! chosen.empty(), c.selected);
        if (c.selected)
        {
            EXPECT_EQ (chosen.size(), 1u);
            EXPECT_TRUE (chosen.contains (c.bentOne ? bent : roll.a));
            EXPECT_EQ (roll.selection().primaryId, c.bentOne ? bent : roll.a);
        }
        EXPECT_EQ (roll.bench.undoDepth(), 0);
    }
}

TEST (HighlightPress, APressOnASelectedNoteMovesTheSelectionAndKeepsThePrimary)
{
    HighlightRoll roll;
    roll.selection().notes.insert (roll.a);
    roll.selection().notes.insert (roll.b);
    roll.selection().primaryId = roll.a;
    // The press lands on b while a is the primary; pressing a could not show that the primary is
    // kept.
    roll.bench.pressOnNote (3.5, 62);
    // One beat right and two rows up from the press: a goes from row 60 to 62 and from beat 2 to
    // 3, b from row 62 to 64.
    roll.bench.dragTo (4.5, 64);
    roll.bench.release();
    EXPECT_EQ (roll.bench.note (roll.a)->noteNumber, 62);
    EXPECT_EQ (roll.bench.note (roll.b)->noteNumber, 64);
    EXPECT_DOUBLE_EQ (roll.bench.note (roll.a)->startBeat, 3.0);
    EXPECT_EQ (roll.bench.note (roll.c)->noteNumber, 64) << "not selected, not moved";
    EXPECT_EQ (roll.selection().primaryId, roll.a);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (HighlightPress, TheBoxHandleStretchesTheSelection)
{
    HighlightRoll roll;
    roll.selection().notes.insert (roll.a);
    roll.selection().notes.insert (roll.b);
    // The right-middle handle of the box around beats 2..4.
    const auto box = roll.bench.noteBox (roll.b);
    const auto left = roll.bench.noteBox (roll.a);
    // y grows downwards, so halfway between the bottom of a (the lower note) and the top of b is
    // the middle of the pair's height.
    roll.bench.pressAt ({ (int) box.getRight(), (int) ((left.getBottom() + box.getY()) / 2.0f) });
    // Half the pair's two-beat width is one beat, which takes the right edge from beat 4 towards
    // 5. The check for more than 4.5 leaves room for pixel rounding.
    roll.bench.dragToPoint ({ (int) (box.getRight() + (box.getRight() - left.getX()) / 2.0f), (int) ((left.getBottom() + box.getY()) / 2.0f) });
    roll.bench.release();
    EXPECT_GT (roll.bench.note (roll.b)->startBeat + roll.bench.note (roll.b)->lengthBeats, 4.5);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (HighlightPress, TheTopOrBottomHandleOfOneShortNoteStartsTheDetuneRail)
{
    for (const bool top : { true, false })
    {
        SCOPED_TRACE (top ? "top" : "bottom");
        HighlightRoll roll;
        roll.selection().notes.insert (roll.a);
        const auto box = pr::selectionBoxes::selectionBox (roll.bench.geometry(), roll.bench.roll().context().model.notes(),
                                                           roll.selection());
        roll.bench.pressAt (juce::Point<float> (box.getCentreX(), top ? box.getY() : box.getBottom()).roundToInt());
        // Checked while the button is still down, before the release can end the gesture.
        EXPECT_TRUE (glimmerkey::pianoroll::quickDetuneOf (roll.bench.roll().context()).armed);
        roll.bench.release();
    }
    // Two selected notes: the handle stretches instead.
    HighlightRoll roll;
    roll.selection().notes.insert (roll.a);
    roll.selection().notes.insert (roll.b);
    const auto box = pr::selectionBoxes::selectionBox (roll.bench.geometry(), roll.bench.roll().context().model.notes(),
                                                       roll.selection());
    // The same top-middle spot as in the loop, so the number of selected notes is what decides
    // between detuning and stretching.
    roll.bench.pressAt (juce::Point<float> (box.getCentreX(), box.getY()).roundToInt());
    EXPECT_FALSE (glimmerkey::pianoroll::quickDetuneOf (roll.bench.roll().context()).armed);
    roll.bench.release();
}
} // namespace highlightpresstest
