/*
 * Checks which notes a Stamp stroke leaves behind and how the chord functions work out their keys.
 * The fixture's stamp() presses, fills in the stroke state by hand, drags and releases; the tests
 * then read the placed chord from the selection. Two remembered lengths are involved: the stamp's
 * own, used for short strokes, and the one new notes get, which only a long enough stroke changes.
 * The inversion test needs no roll and calls the chord functions on a plain StampState.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** The Stamp tool with a Major triad (the Triads family's first chord). */
struct StampRoll
{
    RollBench bench;

    StampRoll()
    {
        bench.state().tool.tool = pr::toolStamp;
        pr::stampStateOf (bench.roll().context()).chordFamily = 2;
        pr::stampStateOf (bench.roll().context()).chordIndex = 0;
        bench.showAround (6.0, 64.0);
    }

    // This and lastNoteLength() return references into the roll's own state, so assigning through
    // them changes what the roll works with.
    pr::StampStrokeState& stroke() { return bench.roll().registries().folderStates.get<pr::StampStrokeState>(); }
    double& lastNoteLength() { return bench.roll().registries().folderStates.get<pr::NotesState>().lastNoteLength; }

    /** A stroke from `start` on `root` released at `end`, as the Stamp press arms it. */
    void stamp (double start, int root, double end)
    {
        bench.showAround (start - 0.5, root);
        bench.pressOnGrid (start, root);
        // Set after the press and before the drag, over whatever the press left there. The start
        // is then exactly `start`, not a beat worked out from a pixel, and the stroke counts as
        // armed under any tool.
        stroke().active = true;
        stroke().startBeat = start;
        stroke().rootNote = root;
        bench.dragTo (end, root);
        bench.release();
    }

    // Relies on the stamped chord being the selection afterwards. The keys are sorted so that
    // comparisons do not depend on the order of the ids.
    std::vector<int> selectedKeys()
    {
        std::vector<int> keys;
        for (int id : bench.state().selection.notes)
            keys.push_back (bench.note (id)->noteNumber);
        std::sort (keys.begin(), keys.end());
        return keys;
    }
};
} // namespace

TEST (StampStroke, TheStrokeSetsTheChordLengthUnlessItIsShorterThanAQuarterBeat)
{
    struct Case
    {
        const char* name;
        double end;             // where the stroke from beat 4 is released
        double expectedLength;  // of each chord note
        double lastNoteLength;  // what new notes get afterwards
    };
    // The remembered stamp length starts at 4; the Pencil's next length at 3.
    const Case cases[] = {
        { "a drag of 2 beats", 6.0, 2.0, 2.0 },
        { "a drag of 0.2 beat uses the remembered length", 4.2, 4.0, 3.0 },
        { "a click uses the remembered length", 4.0, 4.0, 3.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StampRoll r;
        // Differs from both the drag's 2 and the remembered 4, so the final value shows whether
        // the stroke changed it.
        r.lastNoteLength() = 3.0;
        r.stamp (4.0, 60, c.end);
        EXPECT_EQ (r.selectedKeys(), (std::vector<int> { 60, 64, 67 }));
        for (int id : r.bench.state().selection.notes)
        {
            EXPECT_DOUBLE_EQ (r.bench.note (id)->startBeat, 4.0);
            // The start was copied in exactly, but the length comes from the end of the drag, so
            // it is compared with a small tolerance.
            EXPECT_NEAR (r.bench.note (id)->lengthBeats, c.expectedLength, 1.0e-9);
            EXPECT_EQ (r.bench.note (id)->velocity, 100);
        }
        EXPECT_DOUBLE_EQ (r.lastNoteLength(), c.lastNoteLength);
        EXPECT_EQ (r.bench.undoDepth(), 1);
        EXPECT_FALSE (r.stroke().active);
        // The first chord note leads; it is marked as given its chord with these settings.
        EXPECT_EQ (r.stroke().chordRootId, r.bench.state().selection.primaryId);
        EXPECT_EQ (r.stroke().chordHash, pr::stampSettingsHash (pr::stampStateOf (r.bench.roll().context())));
        r.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (r.bench.sequence().noteCount(), 0);
    }
}

TEST (StampStroke, ALongStrokeIsRememberedForTheNextShortOne)
{
    StampRoll r;
    r.stamp (0.0, 48, 3.0);
    // Start and end are equal, so this is a click. It must take the 3 beats of the stroke before
    // it, not the initial 4.
    r.stamp (8.0, 48, 8.0);
    for (int id : r.bench.state().selection.notes)
        EXPECT_DOUBLE_EQ (r.bench.note (id)->lengthBeats, 3.0);
    EXPECT_EQ (r.bench.undoDepth(), 2);
}

TEST (StampStroke, InversionsMoveTheChordBelowItsRoot)
{
    pr::StampState stamp;
    stamp.chordFamily = 2;
    stamp.chordIndex = 0;
    // Each inversion moves the lowest interval up an octave, then the whole chord drops by one: {
    // 0, 4, 7 } becomes { 4, 7, 12 } and so { -8, -5, 0 }. The second gives { 7, 12, 16 } and so {
    // -5, 0, 4 }. A triad has no third inversion, so the last two rows are equal.
    const std::vector<std::vector<int>> expected { { 0, 4, 7 }, { -8, -5, 0 }, { -5, 0, 4 }, { -5, 0, 4 } };
    for (int inversion = 0; inversion < (int) expected.size(); ++inversion)
    {
        SCOPED_TRACE (inversion);
        stamp.inversion = inversion; // past the last inversion holds at the last
        EXPECT_EQ (pr::currentStampIntervals (stamp), expected[(size_t) inversion]);
    }
    // A four-note chord does have a third inversion: { 10, 12, 16, 19 } less 12 is { -2, 0, 4, 7
    // }.
    EXPECT_EQ (pr::invertChordIntervals ({ 0, 4, 7, 10 }, 3), (std::vector<int> { -2, 0, 4, 7 }));
    EXPECT_NE (pr::stampSettingsHash (stamp), 0u);
}

TEST (StampStroke, KeysPastTheMidiRangeAreHeldToItAndABadChordFallsBack)
{
    StampRoll r;
    auto& state = r.bench.state();
    auto& stamp = pr::stampStateOf (r.bench.roll().context());
    // Builds the notes without placing them. The state and the stamp are captured by reference, so
    // each call uses the chord set just before it.
    const auto keys = [&state, &stamp] (int root) {
        std::vector<int> k;
        for (const auto& n : pr::makeStampChordNotes (state, stamp, root, 0.0, 1.0))
            k.push_back (n.noteNumber);
        return k;
    };
    // 124 + 4 and 124 + 7 are 128 and 131; both are held to 127 and both notes remain.
    EXPECT_EQ (keys (124), (std::vector<int> { 124, 127, 127 })) << "held to 127, not merged";
    EXPECT_TRUE (keys (128).empty()) << "a root outside the range places nothing";

    stamp.chordIndex = 9999; // past the end: the family's last chord
    EXPECT_EQ (keys (60).size(), pr::stampChordIntervals (stamp).size());
    stamp.chordFamily = pr::StampChordChoice::customFamily; // no custom chords saved: family 0's first
    stamp.chordIndex = 0;
    // Family 0's first chord is a single note, so only the root comes back.
    EXPECT_EQ (keys (60), (std::vector<int> { 60 }));
}

TEST (StampStroke, OtherToolsPlaceNothingFromAnArmedStroke)
{
    StampRoll r;
    r.bench.state().tool.tool = pr::toolSelect;
    // stamp() arms the stroke as for the Stamp tool, so the active tool is all that can stop the
    // chord.
    r.stamp (4.0, 60, 6.0);
    EXPECT_EQ (r.bench.sequence().noteCount(), 0);
}
