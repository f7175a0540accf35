// Where beats and pitches land: the automatic grid's thresholds, triplets and the dotted grid that
// restarts at each bar, the groove's straight-time snapping, the equal-division pitch grid, and
// the scale's tie-break and soft snapping of pitch offsets.
#include "engines/GrooveEngine.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::PitchGrid;
using pianoroll::RollGridState;
using pianoroll::RollScaleState;
using pianoroll::TimeGrid;

namespace
{
RollGridState gridOf (int setting, bool triplet = false, bool dotted = false)
{
    RollGridState g;
    g.gridSetting = setting;
    g.triplet = triplet;
    g.dotted = dotted;
    return g;
}

RollScaleState cMajorLocked()
{
    RollScaleState s;
    s.highlight = true;
    s.lock = true;
    s.root = 0;
    s.mode = 0; // major
    return s;
}
} // namespace

TEST (Snapping, TheAutomaticGridFollowsTheZoomWithItsThresholds)
{
    struct Case
    {
        float pixelsPerBeat;
        int density;
        bool triplet;
        int divisions;
    };
    const Case cases[] = {
        { 130.0f, 1, false, 2 },  // 130 is not above 130
        { 131.0f, 1, false, 4 },
        { 56.0f, 1, false, 1 },
        { 14.0f, 1, false, 1 },   // the 14 threshold is inclusive
        { 13.9f, 1, false, 0 },   // whole bars
        { 1101.0f, 1, false, 32 },
        { 14.0f, 1, true, 1 },
        { 13.9f, 1, true, 0 },
        { 81.0f, 1, true, 3 },
        { 721.0f, 1, true, 24 },
        { 100.0f, 2, false, 4 },  // x 1.6 = 160: above 130, not above 220
        { 100.0f, 0, false, 2 },  // x 0.75 = 75
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pixelsPerBeat) + " px, density " + juce::String (c.density) + (c.triplet ? ", triplet" : ""));
        EXPECT_EQ (TimeGrid (gridOf (-1, c.triplet), c.pixelsPerBeat, c.density, 4.0, nullptr).divisionsPerBeat(), c.divisions);
    }
    // 13.9 px per beat snaps to whole bars.
    EXPECT_DOUBLE_EQ (TimeGrid (gridOf (-1), 13.9f, 1, 4.0, nullptr).quantize (5.9), 4.0);
    EXPECT_DOUBLE_EQ (TimeGrid (gridOf (-1), 13.9f, 1, 4.0, nullptr).quantize (6.1), 8.0);
}

TEST (Snapping, FixedTripletAndDottedGrids)
{
    EXPECT_EQ (TimeGrid (gridOf (3, true), 100.0f, 1, 4.0, nullptr).divisionsPerBeat(), 6);
    const TimeGrid dotted (gridOf (3, false, true), 100.0f, 1, 4.0, nullptr);
    EXPECT_EQ (dotted.divisionsPerBeat(), 8);
    EXPECT_DOUBLE_EQ (dotted.dottedStep(), 0.375);
    EXPECT_DOUBLE_EQ (TimeGrid (gridOf (3), 100.0f, 1, 4.0, nullptr).dottedStep(), 0.0);

    // Step 1.5 in 4/4: the dotted grid restarts at every bar line.
    const TimeGrid quarterDotted (gridOf (1, false, true), 100.0f, 1, 4.0, nullptr);
    EXPECT_DOUBLE_EQ (quarterDotted.quantize (3.9), 4.0); // 4.5 is cut back to the bar line
    EXPECT_DOUBLE_EQ (quarterDotted.quantize (5.4), 5.5); // from beat 4: 4, 5.5, 7
    EXPECT_DOUBLE_EQ (quarterDotted.quantize (0.8), 1.5);
    EXPECT_DOUBLE_EQ (quarterDotted.quantize (0.7), 0.0);
    // 6/8: three beats a bar.
    EXPECT_DOUBLE_EQ (TimeGrid (gridOf (1, false, true), 100.0f, 1, 3.0, nullptr).quantize (2.8), 3.0);
}

TEST (Snapping, SnapBeatKeepsItsInputWhenBypassedOrOffAndSnapsInStraightTimeUnderAGroove)
{
    auto g = gridOf (3); // sixteenths
    EXPECT_DOUBLE_EQ (TimeGrid (g, 100.0f, 1, 4.0, nullptr).snap (1.13, true), 1.13);
    EXPECT_DOUBLE_EQ (TimeGrid (g, 100.0f, 1, 4.0, nullptr).snap (1.13, false), 1.25);
    EXPECT_DOUBLE_EQ (TimeGrid (g, 100.0f, 1, 4.0, nullptr).snapNonNegative (-0.2, false), 0.0);
    g.timeSnap = false;
    EXPECT_DOUBLE_EQ (TimeGrid (g, 100.0f, 1, 4.0, nullptr).snap (1.13, false), 1.13);

    // A swing of eighths: the snapped beat is a grooved grid line.
    engines::GrooveSettings groove;
    groove.enabled = true;
    groove.stepsPerBeat = 2;
    groove.swing = 0.5f;
    ASSERT_TRUE (groove.isActive());
    const TimeGrid swung (gridOf (2), 100.0f, 1, 4.0, &groove);
    const double late = engines::applyGroove (0.5, groove);
    ASSERT_GT (late, 0.5);
    EXPECT_NEAR (swung.snap (late - 0.01, false), late, 1e-9);
    EXPECT_NEAR (swung.snap (0.1, false), engines::applyGroove (0.0, groove), 1e-9);

    // The roll's own snap reads its grid, zoom and groove the same way.
    test::RollBench bench;
    bench.state().grid = gridOf (1, false, true);
    EXPECT_DOUBLE_EQ (pianoroll::snapBeat (bench.roll().context(), 3.9, false), 4.0);
    EXPECT_DOUBLE_EQ (pianoroll::snapBeat (bench.roll().context(), 3.9, true), 3.9);
}

TEST (Snapping, PitchesLandOnTheDivisionsAndTheScale)
{
    // 19-EDO around MIDI 60, held inside 0..127; 12-TET rounds without a limit.
    auto edo = gridOf (-1);
    edo.edo = 19;
    const PitchGrid nineteen (edo, {});
    EXPECT_TRUE (nineteen.usesEdoGrid());
    EXPECT_NEAR (nineteen.snapToDivision (61.0), 60.0 + 2.0 * 12.0 / 19.0, 1e-12);
    EXPECT_DOUBLE_EQ (nineteen.snapToDivision (130.0), 127.0);
    EXPECT_NEAR (nineteen.snapDelta (60.0, 0.7), 12.0 / 19.0, 1e-12);
    EXPECT_DOUBLE_EQ (PitchGrid (gridOf (-1), {}).snapToDivision (130.4), 130.0);
    auto one = gridOf (-1);
    one.edo = 1;
    EXPECT_FALSE (PitchGrid (one, {}).usesEdoGrid());

    // C major: a tie goes to the root, then the fifth, then a third, else down.
    const PitchGrid major (gridOf (-1), cMajorLocked());
    EXPECT_EQ (major.snapToScale (66), 67); // F (priority 3) against G, the fifth (6)
    EXPECT_EQ (major.snapToScale (61), 60); // C, the root (7), against D (3)
    EXPECT_EQ (major.snapToScale (63), 64); // D (3) against E, a third (5)
    EXPECT_EQ (major.snapToScale (62), 62);
    auto unlocked = cMajorLocked();
    unlocked.lock = false;
    EXPECT_EQ (PitchGrid (gridOf (-1), unlocked).snapToScale (61), 61);
}

TEST (Snapping, PitchOffsetsSnapHardToTheScaleOrSoftToTheEdgeOfItsNearestRow)
{
    auto soft = gridOf (-1);
    soft.pitchSnap = false;
    // Note 60 with 1.2 semitones: 61 is not in C major; the rows' edges are 60.499 and 61.501.
    EXPECT_NEAR (PitchGrid (soft, cMajorLocked()).snapOffsetToScale (60, 1.2), 1.501, 1e-9);
    EXPECT_NEAR (PitchGrid (soft, cMajorLocked()).snapOffsetToScale (60, 0.8), 0.499, 1e-9);
    // Inside an in-scale row a soft snap leaves the offset alone.
    EXPECT_DOUBLE_EQ (PitchGrid (soft, cMajorLocked()).snapOffsetToScale (60, 2.3), 2.3);
    // Hard: the nearest in-scale pitch of the rounded pitch.
    EXPECT_DOUBLE_EQ (PitchGrid (gridOf (-1), cMajorLocked()).snapOffsetToScale (60, 1.2), 0.0);
    EXPECT_DOUBLE_EQ (PitchGrid (gridOf (-1), cMajorLocked()).snapOffsetToScale (60, 5.8), 7.0);
}
