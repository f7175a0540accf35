// How far the window repaints around a moving playhead: far enough for the line and for a
// custom picture by its size and anchor.

#include "pianoroll/core/PlayheadStrips.h"

#include <gtest/gtest.h>

TEST (PlayheadMargin, ReachesTheLineAndThePicture)
{
    struct Case
    {
        const char* name;
        float thickness, aspect, size, anchorX;
        int margin;
        float scale = 1.0f;
    };
    const Case cases[] = {
        { "thickness 2, no picture", 2.0f, 0.0f, 28.0f, 0.5f, 16 },
        { "thickness 5, no picture", 5.0f, 0.0f, 28.0f, 0.5f, 28 },
        { "square picture anchored at its centre", 2.0f, 1.0f, 28.0f, 0.5f, 17 },
        { "picture anchored at its left edge", 2.0f, 1.0f, 28.0f, 0.0f, 31 },
        { "a tall picture is narrower", 2.0f, 0.5f, 40.0f, 0.0f, 23 },
        { "a wide picture keeps its size as its width", 2.0f, 3.0f, 40.0f, 1.0f, 43 },
        { "a small picture never shrinks the line's margin", 3.0f, 1.0f, 6.0f, 0.5f, 20 },
        // The picture is drawn at the UI scale, so it reaches twice as far at 200 %.
        { "left-anchored picture at 200 %", 2.0f, 1.0f, 28.0f, 0.0f, 59, 2.0f },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        EXPECT_EQ (glimmerkey::pianoroll::playheadRepaintMargin (k.thickness, k.scale, k.aspect, k.size, k.anchorX), k.margin);
    }
    // Never less than the strip the drawn line itself needs, at any scale.
    for (const float scale : { 1.0f, 2.0f })
        for (const float t : { 0.5f, 2.0f, 12.0f, 32.0f })
            EXPECT_GE (glimmerkey::pianoroll::playheadRepaintMargin (t, scale, 0.0f, 28.0f, 0.5f),
                       glimmerkey::pianoroll::playheadStripMargin (t, scale));
    // A size that is not a number leaves the line's margin.
    EXPECT_EQ (glimmerkey::pianoroll::playheadRepaintMargin (2.0f, 1.0f, 1.0f, std::nanf (""), 0.5f), 16);
}
