/*
 * Checks the clean-up TakePolish makes on short hand-written curves: dropping a curve that is
 * almost zero, snapping held levels, joining glides across stalls and moving points onto the beat
 * grid. It edits the note in place and returns whether anything changed. Its second argument is
 * the grid in beats, and the level and glide tests pass 0.0 there.
 */
#include "TakeFixtures.h"

#include "voice/takes/TakePolish.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::TakePolish;
using voice::TakePolishParams;

TEST (TakePolish, NearZeroCurveWithoutHandlesIsRemoved)
{
    auto note = rawNote ({ pp (0, 0.01), pp (0.5, -0.02), pp (1, 0.015) });
    EXPECT_TRUE (TakePolish (note, 0.25));
    EXPECT_TRUE (note.pitchPoints.empty());

    auto bent = rawNote ({ pp (0, 0.01), pp (0.5, 1.0), pp (1, 0.0) });
    TakePolish (bent, 0.25); // snaps 0.01 to 0 but keeps the bend
    EXPECT_FALSE (bent.pitchPoints.empty());
}

TEST (TakePolish, LevelsSnapWithinTheirWindow)
{
    struct Case
    {
        const char* name;
        double level, window, step, expected;
    };
    // The window counts in steps, not semitones, as the last row shows: 2.5 is 0.5 from 2, more
    // than 0.35, but with a step of 2 that is a quarter of a step and snaps.
    const Case cases[] = {
        { "+0.3 above 2 snaps", 2.3, 0.35, 1.0, 2.0 },
        { "+0.4 above 2 stays", 2.4, 0.35, 1.0, 2.4 },
        { "narrow window leaves 0.03", 2.03, 0.02, 1.0, 2.03 },
        { "narrow window takes 0.015", 2.015, 0.02, 1.0, 2.0 },
        { "six-step division", 2.5, 0.35, 2.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = rawNote ({ pp (0, 0), pp (0.2, c.level), pp (0.4, c.level), pp (0.6, c.level), pp (1, 7) }, 4.0);
        TakePolishParams params;
        params.levelSnapWindow = c.window;
        params.levelStep = c.step;
        TakePolish (note, 0.0, params);
        EXPECT_NEAR (model::evaluatePitchCurve (note.pitchPoints, 0.4), c.expected, 1e-9);
    }
}

TEST (TakePolish, GlidesRunThroughShortStalls)
{
    // 0, 1, 1, 2 with the stall 0.1 beats long and 0.3 beats of approach on either side.
    auto note = rawNote ({ pp (0, 0), pp (0.3, 1.0), pp (0.4, 1.0), pp (0.7, 2.0) }, 1.0);
    ASSERT_TRUE (TakePolish (note, 0.0));
    ASSERT_EQ (note.pitchPoints.size(), 2u);
    EXPECT_EQ (note.pitchPoints.back().pitch, 2.0);
}

TEST (TakePolish, InnerPointsCloseToTheGridMoveOntoIt)
{
    struct Case
    {
        double beatsAfterLine;
        double expectedTime;
    };
    for (const auto& c : { Case { 0.06, 0.125 }, Case { 0.11, 0.18 } })
    {
        SCOPED_TRACE (c.beatsAfterLine);
        // Turns beats into note time. 0.06 beats past the line gives 0.155, which moves to 0.125;
        // 0.11 gives 0.18, which stays although 0.25 is still its nearest grid line.
        const double t = (0.25 + c.beatsAfterLine) / 2.0; // 2-beat note
        auto note = rawNote ({ pp (0, 0), pp (t, 0), pp (0.4, 3), pp (1, 3) }, 2.0);
        TakePolish (note, 0.25);
        ASSERT_EQ (note.pitchPoints.size(), 4u);
        EXPECT_NEAR (note.pitchPoints[1].time, c.expectedTime, 1e-12);
    }
}

TEST (TakePolish, LfoPointsAndUnneededChangesAreLeftAlone)
{
    // Without the LFO these points would be candidates for change: 1.3 is 0.3 from a whole
    // semitone, and time 0.3 is beat 1.2, only 0.05 from the grid line at 1.25.
    auto note = rawNote ({ pp (0, 0), pp (0.3, 1.3), pp (0.45, 1.25), pp (0.6, 1.3), pp (1, 4) }, 4.0);
    model::PitchLfo lfo;
    lfo.startTime = 0.3;
    lfo.endTime = 0.6;
    lfo.startAnchor = 1;
    lfo.endAnchor = 3;
    note.pitchLfos.push_back (lfo);
    TakePolish (note, 0.25);
    std::vector<double> inside;
    for (const auto& p : note.pitchPoints)
        if (p.time >= 0.3 && p.time <= 0.6)
            inside.push_back (p.pitch);
    EXPECT_EQ (inside, (std::vector<double> { 1.3, 1.25, 1.3 }));
    EXPECT_EQ (note.pitchPoints[(size_t) note.pitchLfos[0].startAnchor].time, 0.3);

    // Times already sit on the quarter-beat grid and levels on whole semitones, so the polish must
    // report no change.
    auto settled = rawNote ({ pp (0, 0), pp (0.5, 0), pp (0.75, 5), pp (1, 5) }, 1.0);
    const auto before = settled.pitchPoints;
    EXPECT_FALSE (TakePolish (settled, 0.25));
    EXPECT_EQ (settled.pitchPoints.size(), before.size());
}
