/*
 * Fills a sequence with 64 CC lanes of 500 points and checks, by counting allocations, that 16
 * rounds of rendering and resetting them take no heap memory.
 */
#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>

using namespace glimmerkey::model;

// Rendering CC lanes runs on the audio thread and must never allocate.
TEST (LaneRenderAllocation, RenderingAndResettingAllocateNothing)
{
    NoteSequence seq;
    for (int l = 0; l < 64; ++l)
    {
        const int id = seq.addCCLane (l % 128, "L");
        std::vector<AutomationPoint> points;
        for (int p = 0; p < 500; ++p)
            points.push_back ({ p * 0.25, (p % 3) / 2.0, 0.05, 0.0, 0.05, 0.0, false });
        seq.setCCLanePoints (id, points);
    }

    // The output buffers are fixed arrays sized by the sequence's own per-render limit, so the
    // caller adds no allocations.
    std::array<CCLaneEvent, NoteSequence::maxLaneEventsPerRender> events;
    std::array<int, NoteSequence::maxLaneEventsPerRender> offsets;
    const std::array<double, 8> beats { 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5 };
    const std::array<int, 8> samples { 0, 64, 128, 192, 256, 320, 384, 448 };

    int total = 0;
    // Created after the lanes are filled, because that setup allocates.
    glimmerkey::testsupport::AllocationCounter allocations;
    for (int block = 0; block < 16; ++block)
    {
        total += seq.renderCCLanes (beats.data(), samples.data(), 8, events.data(), offsets.data());
        seq.resetCCLaneOutput();
    }
    EXPECT_EQ (allocations.count(), 0);
    // Without this the test would also pass if no events had been rendered.
    EXPECT_GT (total, 0);
}
