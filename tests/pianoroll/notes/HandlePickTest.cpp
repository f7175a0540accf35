// Which Bezier handle of the selected expression points a press grabs.
#include "pianoroll/notes/HandlePick.h"

#include <gtest/gtest.h>

namespace hp = glimmerkey::pianoroll::handlePick;

namespace handlepick
{
/** Point k at (100 + 50k, 100) with its in-handle 30 px left and its out-handle 30 px right. */
std::vector<hp::Candidate> pointsInARow (int count)
{
    std::vector<hp::Candidate> out;
    for (int k = 0; k < count; ++k)
    {
        const juce::Point<float> p (100.0f + 50.0f * (float) k, 100.0f);
        out.push_back ({ k, false, p, p.translated (-30.0f, 0.0f) });
        out.push_back ({ k, true, p, p.translated (30.0f, 0.0f) });
    }
    return out;
}

TEST (HandlePick, ThePickedHandleIsTheOnePointingTowardsThePointer)
{
    struct Case
    {
        juce::Point<float> pointer;
        int index;
        bool outHandle;
    };
    const Case cases[] = {
        { { 106, 100 }, 0, true },   // out scores 3 - 6 = -3, in -3 - 6 = -9
        { { 94, 100 }, 0, false },
        { { 100, 94 }, 0, false },   // at right angles both score -6: the earlier (in) stays
        { { 100, 100 }, 0, false },  // on the point no direction: the earlier stays
        { { 110, 100 }, -1, false }, // 10 px away is out of reach
        { { 144, 100 }, 1, false },  // the second point's in-handle
        { { 153, 100 }, 1, true },
        { { 400, 400 }, -1, false },
    };
    const auto candidates = pointsInARow (2);
    for (const auto& c : cases)
    {
        const auto choice = hp::pick (candidates, c.pointer);
        EXPECT_EQ (choice.pointIndex, c.index) << c.pointer.toString();
        if (c.index >= 0)
        {
            EXPECT_EQ (choice.outHandle, c.outHandle) << c.pointer.toString();
        }
    }
}

TEST (HandlePick, AHandleFoldedOntoItsPointScoresByDistanceAlone)
{
    const juce::Point<float> p (50, 50);
    const std::vector<hp::Candidate> candidates { { 3, false, p, p }, { 3, true, p, p.translated (0, -20) } };
    // Pointer 5 px below: the folded in-handle scores -5, the out-handle pointing up -3 - 5 = -8.
    const auto choice = hp::pick (candidates, { 50, 55 });
    EXPECT_EQ (choice.pointIndex, 3);
    EXPECT_FALSE (choice.outHandle);
    EXPECT_FALSE (hp::pick ({}, { 50, 55 }).found());
}
} // namespace handlepick
