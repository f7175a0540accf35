// Flipping the selection in time and in pitch: the passage reversed inside its own span with its
// curves and LFO anchors, pitches mirrored around the middle of what the notes reach, one undo
// step each and nothing (no step) without a selected note.
#include "model/NoteSequence.h"
#include "pianoroll/commands/Flip.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace fliptest
{
// Each test, and each case inside a loop, builds its own roll, so notes, selection and undo depth
// start afresh and one case cannot leak into the next.
struct FlipRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    const pr::RollContext& context() { return bench.roll().context(); }
    // Adds to the selection without clearing it, so call it after the notes are in the sequence; a
    // note added later stays unselected.
    void selectAll()
    {
        for (const auto& n : bench.sequence().copyNotes())
            bench.state().selection.notes.insert (n.id);
    }
    // Goes through the command table by row name and hands back its answer, which is false when no
    // selected id belongs to a note.
    bool run (const char* row) { return context().registries.commands.perform (context(), row); }
};

TEST (Flip, HorizontalReversesThePassageInsideItsSpan)
{
    FlipRoll roll;
    const int a = roll.bench.addNote (60, 0.0, 1.0);
    const int b = roll.bench.addNote (62, 3.0, 1.0);
    const int c = roll.bench.addNote (64, 1.0, 1.0);
    roll.selectAll();
    EXPECT_TRUE (roll.run ("flipHorizontal"));
    // The notes span beats 0 to 4, and a note's old end decides its new start: 0 + 4 - (0 + 1) = 3
    // for the first, 4 - (3 + 1) = 0 for the second, 4 - (1 + 1) = 2 for the third.
    EXPECT_DOUBLE_EQ (roll.bench.note (a)->startBeat, 3.0);
    EXPECT_DOUBLE_EQ (roll.bench.note (b)->startBeat, 0.0);
    EXPECT_DOUBLE_EQ (roll.bench.note (c)->startBeat, 2.0);
    // Only the flip counts as a step here; the three notes added above leave the depth at 0.
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (Flip, HorizontalTwiceGivesBackCurvesAndAnchors)
{
    FlipRoll roll;
    const int id = roll.bench.addNote (60, 2.0, 2.0);
    model::PitchPoint rise { 0.5, 1.0 };
    // All four handle values differ in size, so a flip that swapped the wrong pair or missed a
    // sign could not pass by symmetry.
    rise.handleInX = -0.1;
    rise.handleOutX = 0.2;
    rise.handleInY = -0.3;
    rise.handleOutY = 0.4;
    roll.bench.sequence().setPitchPoints (id, { { 0.0, 0.0 }, rise, { 1.0, 2.0 } });
    model::PitchLfo lfo;
    lfo.startTime = 0.0;
    lfo.endTime = 0.5;
    lfo.startAnchor = 0;
    lfo.endAnchor = 1;
    lfo.startPitch = 0.0;
    lfo.endPitch = 1.0;
    roll.bench.sequence().addPitchLfo (id, lfo);
    // The curve and LFO went straight into the sequence, so the roll is synced before the command
    // works on them.
    roll.context().model.syncNotes();
    const auto before = *roll.bench.note (id);
    roll.selectAll();

    roll.run ("flipHorizontal");
    const auto once = *roll.bench.note (id);
    ASSERT_EQ (once.pitchPoints.size(), 3u);
    EXPECT_DOUBLE_EQ (once.pitchPoints.front().pitch, 2.0) << "a rising curve falls";
    // Reversing time swaps the two handles and negates their X: out becomes -(-0.1) = 0.1 and in
    // becomes -0.2. The Y values are checked only by the round trip below.
    EXPECT_DOUBLE_EQ (once.pitchPoints[1].handleOutX, 0.1);
    EXPECT_DOUBLE_EQ (once.pitchPoints[1].handleInX, -0.2);
    ASSERT_EQ (once.pitchLfos.size(), 1u);
    // With three points, index i becomes 2 - i, so anchors 0 and 1 turn into 2 and 1. Start and
    // end then trade places to stay in order, giving 1 and 2, and the times 0 to 0.5 become 0.5 to
    // 1.
    EXPECT_EQ (once.pitchLfos[0].startAnchor, 1);
    EXPECT_EQ (once.pitchLfos[0].endAnchor, 2);
    EXPECT_DOUBLE_EQ (once.pitchLfos[0].startTime, 0.5);

    roll.run ("flipHorizontal");
    const auto twice = *roll.bench.note (id);
    EXPECT_EQ (twice.pitchPoints, before.pitchPoints);
    EXPECT_EQ (twice.pitchLfos[0].startAnchor, before.pitchLfos[0].startAnchor);
    EXPECT_EQ (twice.pitchLfos[0].endAnchor, before.pitchLfos[0].endAnchor);
    EXPECT_DOUBLE_EQ (twice.startBeat, before.startBeat);
    EXPECT_EQ (roll.bench.undoDepth(), 2);
}

TEST (Flip, HorizontalMovesAnLfosSpeedLockToTheOtherEnd)
{
    struct Case
    {
        int lock, flipped; // 0 START, 1 END, 2 BOTH
    };
    for (const auto c : { Case { 0, 1 }, Case { 1, 0 }, Case { 2, 2 } })
    {
        SCOPED_TRACE (c.lock);
        FlipRoll roll;
        const int id = roll.bench.addNote (60, 2.0, 2.0);
        // With just two points, the anchors 0 and 1 map back onto themselves, which leaves the
        // lock as the value that tells the ends apart.
        roll.bench.sequence().setPitchPoints (id, { { 0.0, 0.0 }, { 1.0, 0.0 } });
        model::PitchLfo lfo;
        lfo.startAnchor = 0;
        lfo.endAnchor = 1;
        lfo.syncMode = c.lock;
        roll.bench.sequence().addPitchLfo (id, lfo);
        roll.context().model.syncNotes();
        roll.selectAll();
        roll.run ("flipHorizontal");
        ASSERT_EQ (roll.bench.note (id)->pitchLfos.size(), 1u);
        EXPECT_EQ (roll.bench.note (id)->pitchLfos[0].syncMode, c.flipped);
    }
}

// A pitch p lands on lowest + highest - p, where bends count towards both limits. For 60 and 67
// the sum is 127, so they trade places; a lone 60 bent up to 62 has the sum 122, so it moves to 62
// and bends down to 60.
TEST (Flip, VerticalMirrorsAroundTheMiddleOfThePitchesReached)
{
    const struct
    {
        std::vector<int> notes;
        bool bendFirst;
        std::vector<int> expected;
        // Read only when bendFirst is set; the 0.0 in the other rows is filler.
        double firstBendEnd;
    } cases[] = {
        { { 60, 67 }, false, { 67, 60 }, 0.0 },
        { { 60, 64 }, true, { 64, 60 }, -2.0 }, // span 60..64: the bend to +2 becomes -2
        { { 60 }, true, { 62 }, -2.0 },         // alone: 60..62
        { { 60 }, false, { 60 }, 0.0 },         // a plain note alone keeps its number
        { { 0, 127 }, false, { 127, 0 }, 0.0 },
    };
    for (const auto& k : cases)
    {
        FlipRoll roll;
        std::vector<int> ids;
        for (size_t i = 0; i < k.notes.size(); ++i)
            ids.push_back (roll.bench.addNote (k.notes[i], (double) i, 1.0));
        if (k.bendFirst)
            roll.bench.sequence().setPitchPoints (ids[0], { { 0.0, 0.0 }, { 1.0, 2.0 } });
        roll.context().model.syncNotes();
        roll.selectAll();
        roll.run ("flipVertical");
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ (roll.bench.note (ids[i])->noteNumber, k.expected[i]) << k.notes[0];
        if (k.bendFirst)
        {
            EXPECT_DOUBLE_EQ (roll.bench.note (ids[0])->pitchPoints.back().pitch, k.firstBendEnd);
        }
        // A flip that leaves every note as it was records no step.
        EXPECT_EQ (roll.bench.undoDepth(), k.expected == k.notes && ! k.bendFirst ? 0 : 1);
        // In the case that recorded no step there is nothing to undo, and the note must still be
        // there with its old number.
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (roll.bench.note (ids[0])->noteNumber, k.notes[0]);
    }
}

TEST (Flip, EmptySelectionOrGoneNotesChangeNothing)
{
    FlipRoll roll;
    const int id = roll.bench.addNote (60, 1.0e6, 0.0);
    EXPECT_FALSE (roll.run ("flipHorizontal"));
    EXPECT_FALSE (roll.run ("flipVertical"));
    // The selection is no longer empty, yet it names no existing note, so both flips must still
    // refuse.
    roll.bench.state().selection.notes.insert (id + 100); // a note deleted meanwhile
    EXPECT_FALSE (roll.run ("flipHorizontal"));
    EXPECT_FALSE (roll.run ("flipVertical"));
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    roll.bench.state().selection.notes.insert (id);
    // One live id beside the gone one is enough to run. A lone note is its own span, so it is
    // flipped onto the same start, even this far out, and the command still answers true.
    EXPECT_TRUE (roll.run ("flipHorizontal"));
    EXPECT_DOUBLE_EQ (roll.bench.note (id)->startBeat, 1.0e6);
}
} // namespace fliptest
