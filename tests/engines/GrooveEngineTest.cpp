/*
 * Checks how a groove shifts beats and notes, working from exact positions outwards: inactive
 * grooves, swing on odd steps, blending between steps, the inverse mapping, repeating offset
 * patterns and finally whole notes. The cases build a GrooveSettings with swung and then override
 * single fields, so each one isolates one influence. applyGroove and removeGroove map a single
 * beat, while applyGrooveToNotes rewrites a vector in place, including length and velocity.
 */
#include "EngineFixtures.h"

#include "engines/GrooveEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using fixtures::noteAt;

namespace
{
GrooveSettings swung (float swing, int stepsPerBeat = 2)
{
    GrooveSettings g;
    g.enabled = true;
    g.swing = swing;
    g.stepsPerBeat = stepsPerBeat;
    return g;
}
} // namespace

TEST (GrooveEngine, InactiveGroovesLeaveEverythingExactlyAlone)
{
    auto off = swung (1.0f);
    off.enabled = false;
    auto noAmount = swung (1.0f);
    // An amount this small counts as inactive even at full swing, so the result must equal the
    // input bit for bit, not just nearly.
    noAmount.amount = 0.0001f;
    auto nothingToDo = swung (0.0f);
    for (const auto* g : { &off, &noAmount, &nothingToDo })
    {
        EXPECT_FALSE (g->isActive());
        for (double beat : { -3.3, 0.0, 0.5, 2.5, 1e6 })
        {
            EXPECT_EQ (applyGroove (beat, *g), beat);
            EXPECT_EQ (removeGroove (beat, *g), beat);
        }
        std::vector<model::NoteData> notes { noteAt (0.5, 1.0) };
        applyGrooveToNotes (notes, *g, false);
        EXPECT_EQ (notes[0].startBeat, 0.5);
        EXPECT_EQ (notes[0].velocity, 100);
    }
}

TEST (GrooveEngine, SwingMovesOddStepsByThirdsOfAStep)
{
    // At two steps a beat, 2.5 is step 5, which is odd. Full swing delays it by a third of the
    // half-beat step, 1/6 beat; swing 1.5 gives half a step, and negative swing pulls the step
    // earlier.
    EXPECT_NEAR (applyGroove (2.5, swung (1.0f)), 2.0 + 2.0 / 3.0, 1e-12);
    EXPECT_NEAR (applyGroove (0.5, swung (1.5f)), 0.75, 1e-12);
    EXPECT_NEAR (applyGroove (0.5, swung (-1.0f)), 1.0 / 3.0, 1e-12);
    EXPECT_EQ (applyGroove (3.0, swung (1.0f)), 3.0); // downbeats never move
    // Beat -0.25 lies in step -1, which is odd.
    EXPECT_NEAR (applyGroove (-0.5, swung (1.0f)), -0.5 + 1.0 / 6.0, 1e-12);

    // Step counts below one act as one step a beat: beat 1.0 becomes odd step 1 and moves by a
    // third of a whole beat.
    for (int steps : { 0, 1, -3 })
    {
        SCOPED_TRACE (steps);
        EXPECT_NEAR (applyGroove (1.0, swung (1.0f, steps)), 1.0 + 1.0 / 3.0, 1e-12);
    }
}

TEST (GrooveEngine, PositionsBetweenStepsBlendThroughTheTightenCurve)
{
    auto g = swung (1.0f);
    const double odd = 1.0 / 6.0; // the odd step's move in beats
    // 0.25 lies halfway between unmoved step 0 and step 1, so it takes half of step 1's move.
    // Tightening keeps this midpoint but holds back positions nearer the unmoved step, as 0.1
    // shows below.
    EXPECT_NEAR (applyGroove (0.25, g) - 0.25, 0.5 * odd, 1e-12);
    g.tighten = 1.0f;
    EXPECT_NEAR (applyGroove (0.25, g) - 0.25, 0.5 * odd, 1e-12);
    EXPECT_LT (applyGroove (0.1, g) - 0.1, 0.2 * odd);
    EXPECT_DOUBLE_EQ (grooveStepCurve (0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ (grooveStepCurve (1.0, 1.0), 1.0);
}

TEST (GrooveEngine, RemovingUndoesApplyingToBisectionPrecision)
{
    auto tight = swung (1.5f, 4);
    tight.tighten = 0.7f;
    auto pattern = swung (0.0f, 4);
    pattern.stepOffsets = { 0.0f, 0.4f, -0.3f, 0.2f };
    for (const auto* g : { &tight, &pattern })
    {
        // The inverse is found by halving an interval, so the allowed error scales with the step
        // length instead of being a fixed epsilon.
        const double L = 1.0 / g->stepsPerBeat;
        for (double x = -2.0; x < 6.0; x += 0.0371)
            EXPECT_NEAR (removeGroove (applyGroove (x, *g), *g), x, L / std::pow (2.0, 25.0));
    }
}

TEST (GrooveEngine, StepPatternsRepeatOverTheirCycle)
{
    GrooveSettings g = swung (0.0f, 4);
    g.stepOffsets = { 0.1f, 0.2f, 0.3f };
    EXPECT_NEAR (grooveStepOffset (17, g), 0.2, 1e-6); // 17 mod 16 = 1
    EXPECT_NEAR (grooveStepOffset (-1, g), 0.1, 1e-6); // -1 mod 16 = 15, 15 mod 3 = 0
    // 4.3 beats at four steps each is 17.2 steps, not a whole number, so the pattern repeats over
    // its own three entries alone.
    g.cycleBeats = 4.3;
    EXPECT_NEAR (grooveStepOffset (17, g), 0.3, 1e-6); // no cycle: 17 mod 3 = 2
}

TEST (GrooveEngine, NotesTakeAccentTailAndStayAtOrAfterZero)
{
    auto g = swung (1.0f);
    g.tail = 0.0f;
    std::vector<model::NoteData> notes { noteAt (2.5, 1.0) };
    applyGrooveToNotes (notes, g, false);
    EXPECT_NEAR (notes[0].startBeat, 2.0 + 2.0 / 3.0, 1e-12);
    EXPECT_NEAR (notes[0].lengthBeats, 1.0 - 1.0 / 6.0, 1e-12); // the end stays put

    auto accent = swung (0.0f);
    // Accent lifts odd steps: the note at 0.5 would pass 127 and is clamped, while the one at 1.0
    // is on even step 2 and keeps 120.
    accent.accent = 1.0f;
    std::vector<model::NoteData> accented { noteAt (0.5, 0.5, 60, 120), noteAt (1.0, 0.5, 60, 120) };
    applyGrooveToNotes (accented, accent, false);
    EXPECT_EQ (accented[0].velocity, 127);
    EXPECT_EQ (accented[1].velocity, 120);
    EXPECT_EQ (accented[0].startBeat, 0.5);
    // Passing true takes the accent back out of the stored velocity. Starting from the clamped 127
    // gives 99, not the earlier 120, so clamping loses information.
    applyGrooveToNotes (accented, accent, true);
    EXPECT_EQ (accented[0].velocity, 99);

    auto early = swung (0.0f);
    // The negative offset on step 0 would put this note before beat zero, so its start is held at
    // zero.
    early.stepOffsets = { -0.5f, 0.0f };
    std::vector<model::NoteData> first { noteAt (0.0, 1.0) };
    applyGrooveToNotes (first, early, false);
    EXPECT_EQ (first[0].startBeat, 0.0);
}
