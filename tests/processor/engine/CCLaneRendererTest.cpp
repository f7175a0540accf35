/*
 * Renders lanes of a real NoteSequence and checks the events that come back: when a value is sent,
 * how it is scaled, how many fit in one call, and that rendering does not allocate. The renderer
 * remembers what it sent between calls, so the order of calls within a test matters. Publishing
 * the sequence again or calling resetCCLaneOutput makes it send unchanged values once more.
 */
#include "processor/engine/CCLaneRenderer.h"

#include "processor/engine/EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>

using namespace glimmerkey::model;
using glimmerkey::processor::CCLaneRenderer;
using glimmerkey::test::automationPoint;

namespace
{
/** Renders one evaluation point at `beat` and returns the events. */
std::vector<CCLaneEvent> renderAt (CCLaneRenderer& renderer, double beat)
{
    // The renderer is given no array size, so both arrays must have room for the most events one
    // call can return.
    std::array<CCLaneEvent, CCLaneRenderer::maxEventsPerRender> events;
    std::array<int, CCLaneRenderer::maxEventsPerRender> offsets;
    const int offset = 0;
    const int n = renderer.renderCCLanes (&beat, &offset, 1, events.data(), offsets.data());
    return { events.begin(), events.begin() + n };
}
} // namespace

TEST (CCLaneRenderer, SendsValuesOnlyWhenTheyChange)
{
    NoteSequence seq;
    CCLaneRenderer lanes (seq);
    const int lane = seq.addCCLane (11, "Expr");

    auto first = renderAt (lanes, 0.0);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].controller, 11);
    EXPECT_EQ (first[0].channel, 1);
    EXPECT_EQ (first[0].value, 64); // 0.5 x 127 + 0.5 truncated
    // A lane without points stays at 0.5, so beat 1 gives 64 again and nothing is sent.
    EXPECT_TRUE (renderAt (lanes, 1.0).empty());

    lanes.resetCCLaneOutput();
    EXPECT_EQ (renderAt (lanes, 1.0).size(), 1u);

    // Any republication resends every lane.
    seq.renameCCLane (lane, "Renamed");
    EXPECT_EQ (renderAt (lanes, 1.0).size(), 1u);

    seq.setCCLanePoints (lane, { automationPoint (0.0, 0.0), automationPoint (4.0, 1.0) });
    EXPECT_EQ (renderAt (lanes, 0.0)[0].value, 0);
    // The top of the range stays in 7 bits: 127.0 + 0.5 truncates to 127.
    EXPECT_EQ (renderAt (lanes, 4.0)[0].value, 127);
}

TEST (CCLaneRenderer, ScalesByControllerKind)
{
    struct Case
    {
        int controller;
        double value;
        int expected;
    };
    // Each kind has its own full scale, rounded by adding 0.5 and truncating. Bend uses 16383, so
    // 0.5 gives 8191.5 + 0.5 = 8192; the macro uses 1000, so 0.4567 gives 456.7 + 0.5, cut to 457.
    const Case cases[] = { { -1, 0.5, 8192 }, { -1, 1.0, 16383 }, { -1005, 0.4567, 457 }, { -2, 1.0, 127 }, { 1, 0.0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.controller);
        NoteSequence seq;
        CCLaneRenderer lanes (seq);
        const int lane = seq.addCCLane (c.controller, "L");
        seq.setCCLanePoints (lane, { automationPoint (0.0, c.value) });
        // Beat 2 lies past the only point, whose value is held.
        const auto events = renderAt (lanes, 2.0);
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].controller, c.controller);
        EXPECT_EQ (events[0].value, c.expected);
    }
}

TEST (CCLaneRenderer, CapsEventsAndLanes)
{
    NoteSequence seq;
    CCLaneRenderer lanes (seq);
    std::vector<CCAutomationLane> many (1100);
    for (int i = 0; i < 1100; ++i)
    {
        many[(size_t) i].laneId = i + 1;
        // Controller numbers repeat after 128 lanes, yet each rendered lane still sends its own
        // event.
        many[(size_t) i].controller = i % 128;
    }
    seq.setCCLanes (many);

    int total = 0;
    // What does not fit in one call waits for a later one. At 128 events a call, 1024 lanes need
    // at least 8 calls; the rest of the 20 show that nothing more follows.
    for (int call = 0; call < 20; ++call)
    {
        const auto events = renderAt (lanes, 0.0);
        EXPECT_LE (events.size(), 128u);
        total += (int) events.size();
    }
    EXPECT_EQ (total, CCLaneRenderer::maxLaneSlots); // lanes past 1024 are not rendered
}

TEST (CCLaneRenderer, AHeldLaneSnapshotSurvivesRepublishing)
{
    // The renderer marks its snapshot in use only during a call; a republish in between frees the
    // old snapshot and the renderer picks up the new one.
    NoteSequence seq;
    CCLaneRenderer lanes (seq);
    const int id = seq.addCCLane (1, "Mod");
    for (int i = 0; i < 50; ++i)
    {
        seq.setCCLanePoints (id, { automationPoint (0.0, i / 50.0) });
        const auto events = renderAt (lanes, 0.0);
        ASSERT_EQ (events.size(), 1u);
        // Halfway, i = 25 gives 63.5 + 0.5 = 64. A stale snapshot would show up here, as
        // neighbouring steps lie 2.54 apart and never round to the same value.
        EXPECT_EQ (events[0].value, (int) (i / 50.0 * 127.0 + 0.5));
    }
}

// Rendering CC lanes runs on the audio thread and must never allocate.
TEST (CCLaneRenderer, RenderingAndResettingAllocateNothing)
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

    CCLaneRenderer renderer (seq);
    std::array<CCLaneEvent, CCLaneRenderer::maxEventsPerRender> events;
    std::array<int, CCLaneRenderer::maxEventsPerRender> offsets;
    const std::array<double, 8> beats { 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5 };
    const std::array<int, 8> samples { 0, 64, 128, 192, 256, 320, 384, 448 };

    int total = 0;
    // Counting starts only now, because building the sequence, its points and the renderer may
    // allocate.
    glimmerkey::testsupport::AllocationCounter allocations;
    for (int block = 0; block < 16; ++block)
    {
        total += renderer.renderCCLanes (beats.data(), samples.data(), 8, events.data(), offsets.data());
        // Without the reset, a later block would send only values that differ from the last ones
        // sent. Forgetting them keeps the sending path busy in each block.
        renderer.resetCCLaneOutput();
    }
    EXPECT_EQ (allocations.count(), 0);
    // Guards against passing because nothing was rendered.
    EXPECT_GT (total, 0);
}
