#include "NoteFixtures.h"
#include "theory/GridDegrees.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;
using glimmerkey::test::makeNote;

TEST (GridDegrees, DegreePitch)
{
    const auto c = builtIn ("5-Limit Major").scaleDegreeCents (12);
    const EdoGrid grid { 12, 60.0 };
    EXPECT_NEAR (degreePitch (c, grid, -1, 0, 0.0), 58.88269, 1e-5);
    EXPECT_NEAR (degreePitch (c, grid, 4, 0, 0.0), 63.863137, 1e-6);
    EXPECT_NEAR (degreePitch (c, grid, 14, 2, 0.1), 62 + 12 + 0.1, 1e-9);
    EXPECT_NEAR (degreePitch (c, grid, -25, 0, 0.0), 60 - 36 + 10.88269, 1e-5);
    // Without a full degree list the plain grid pitch stands.
    EXPECT_NEAR (degreePitch ({}, EdoGrid { 24, 60.0 }, 3, 0, 0.0), 61.5, 1e-12);
}

TEST (GridDegrees, NoteGridDegree)
{
    const EdoGrid grid24 { 24, 60.0 };
    const TuningDefinition plain;
    EXPECT_EQ (noteGridDegree (makeNote (1, 61, 0, 1, { { 0, 0.2 }, { 1, 0.2 } }), {}, grid24, plain, 0.0), 2);
    EXPECT_EQ (noteGridDegree (makeNote (1, 61, 0, 1, { { 0, 0.5 }, { 1, 0.5 } }), {}, grid24, plain, 0.0), 3);
    EXPECT_EQ (noteGridDegree (makeNote (1, 59, 0, 1), {}, grid24, plain, 0.0), -2);
    // A key exactly halfway between two steps takes the step above (29.5 steps of 59-EDO).
    EXPECT_EQ (noteGridDegree (makeNote (1, 66, 0, 1), {}, EdoGrid { 59, 60.0 }, plain, 0.0), 30);
    EXPECT_EQ (noteGridDegree (makeNote (1, 54, 0, 1), {}, EdoGrid { 59, 60.0 }, plain, 0.0), -30);

    // A note tuned onto its own step's 5-limit pitch stays on that step.
    const auto fiveLimit = builtIn ("5-Limit Major");
    const auto c = fiveLimit.scaleDegreeCents (12);
    const EdoGrid grid12 { 12, 60.0 };
    EXPECT_EQ (noteGridDegree (makeNote (1, 70, 0, 1, { { 0, -0.3 + 0.3 - 0.17596 } }), c, grid12, fiveLimit, 0.0), 10);
    // Far off its step: the step nearest the sounding pitch.
    EXPECT_EQ (noteGridDegree (makeNote (1, 60, 0, 1, { { 0, 2.7 } }), c, grid12, fiveLimit, 0.0), 3);

    EXPECT_NEAR (noteOffsetToGridDegree (makeNote (1, 61, 0, 1, { { 0, 0.5 } }), grid24, 0.0, nullptr), 0.5, 1e-12);
    EXPECT_EQ (noteOffsetToGridDegree (makeNote (1, 61, 0, 1), EdoGrid { 0, 60.0 }, 0.0, nullptr), 0.0);
}

TEST (GridDegrees, LowestNoteAndSnapRoot)
{
    const EdoGrid grid19 { 19, 60.0 };
    EXPECT_EQ (lowestNoteDegreeAt ({}, 1.0, grid19, -1, 0.0, nullptr, false), 0);

    const std::vector<glimmerkey::model::NoteData> notes { makeNote (1, 72, 0, 4), makeNote (2, 55, 0, 4), makeNote (3, 48, 4, 2) };
    // Key 55 lies 5 semitones below the origin: step -7.9 rounds to -8, which is 11 of 19.
    EXPECT_EQ (lowestNoteDegreeAt (notes, 1.0, grid19, 1, 0.0, nullptr, false), 11);

    const auto nineteen = builtIn ("19-EDO");
    const auto fiveLimit = builtIn ("5-Limit Major");
    SnapRootContext context;
    context.grid = grid19;
    context.notes = &notes;
    context.note = notes[0];

    context.tuning = &nineteen;
    EXPECT_EQ (snapRootDegreeAt (context, 1.0), 0);

    context.tuning = &fiveLimit;
    context.rootKeyOverride = 6;
    EXPECT_EQ (snapRootDegreeAt (context, 1.0), 10);

    context.rootKeyOverride = -1;
    EXPECT_EQ (snapRootDegreeAt (context, 1.0), 11);
    // At the note's own end, the note starting there does not count.
    EXPECT_EQ (snapRootDegreeAt (context, 4.0), 11);

    const std::vector<glimmerkey::model::NoteData> alone { notes[0] };
    context.notes = &alone;
    EXPECT_EQ (snapRootDegreeAt (context, 1.0), -1);
}
