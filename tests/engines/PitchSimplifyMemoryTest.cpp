/*
 * Covers how the simplify dialog's settings carry over between openings, and how a stored time
 * snap is turned into dialog choices. The memory hands out defaults until remember is called, then
 * returns the last settings stored in that object. The snap conversion also rewrites the settings
 * it is given, so the tests check both sides.
 */
#include "engines/PitchSimplifyMemory.h"

#include <gtest/gtest.h>

using namespace glimmerkey::engines;

TEST (PitchSimplifyMemory, remembersAcrossOpeningsFromTheFirstPreview)
{
    PitchSimplifyMemory memory;
    EXPECT_FALSE (memory.hasRemembered());
    auto first = memory.settingsForNewDialog();
    EXPECT_EQ (first.mode, 0);
    EXPECT_EQ (first.strength, 0.5);
    EXPECT_TRUE (first.curveFit);
    EXPECT_EQ (first.reachBeats, 0.0);
    memory.remember (first); // the opening preview, even when the user then cancels
    EXPECT_TRUE (memory.hasRemembered());

    first.mode = 1;
    first.strength = 0.85;
    first.quantizeStep = 12.0 / 19.0; // a "GRID" step stays as it is
    memory.remember (first);
    const auto reopened = memory.settingsForNewDialog();
    EXPECT_EQ (reopened.mode, 1);
    EXPECT_EQ (reopened.strength, 0.85);
    EXPECT_EQ (reopened.quantizeStep, 12.0 / 19.0);
    // A fresh object still starts with the defaults, so what is remembered belongs to one instance
    // and is not shared.
    EXPECT_EQ (PitchSimplifyMemory {}.settingsForNewDialog().mode, 0); // a new roll starts afresh
}

TEST (PitchSimplifyMemory, timeSnapIsNormalisedOnOpening)
{
    struct Case
    {
        const char* name;
        double reach, grid;
        int choice;
        double fraction, reachAfter, gridAfter;
    };
    // The fraction is the reach divided by half the grid: 0.0625 / 0.25 = 0.25 in the last row. A
    // reach of 0.8 on a grid of 1.0 is capped at 0.5, fraction 1. Switched-off rows fall back to
    // fraction 0.5.
    const Case cases[] = {
        { "no reach: off, grid 0.25", 0.0, 1.0, 0, 0.5, 0.0, 0.25 },
        { "unknown grid: off", 0.1, 0.3, 0, 0.5, 0.0, 0.25 },
        { "reach past half the grid: fraction 1", 0.8, 1.0, 4, 1.0, 0.5, 1.0 },
        { "a quarter of an eighth", 0.0625, 0.5, 3, 0.25, 0.0625, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PitchSimplifySettings s;
        s.reachBeats = c.reach;
        s.timeGridBeats = c.grid;
        // This call changes s as well as returning the snap, so s must be built anew for each
        // case.
        const auto snap = PitchSimplifyTimeSnap::syncFromSettings (s);
        EXPECT_EQ (snap.choice, c.choice);
        EXPECT_DOUBLE_EQ (snap.reachFraction, c.fraction);
        EXPECT_DOUBLE_EQ (s.reachBeats, c.reachAfter);
        EXPECT_DOUBLE_EQ (s.timeGridBeats, c.gridAfter);
    }
}
