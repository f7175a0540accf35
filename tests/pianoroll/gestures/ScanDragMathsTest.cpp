// The Scan Audio range strip's drag and a scan layer's offset drag, as tables.

#include "pianoroll/gestures/ScanDragMaths.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;

// Each case gives a strip and a pointer position, and checks the range that results and whether
// the drag was taken. Edge 1 moves the start, 2 the end and 3 the whole range.
TEST (ScanDragMaths, TheRangeStripKeepsItsShortestSpanAndStaysInsideTheAudio)
{
    struct Case
    {
        const char* name;
        int edge;
        double total, start, end;
        float grabX, x;
        double wantStart, wantEnd;
        bool moved;
    };
    // A strip 100 px wide from x 50; 10 s of audio unless said otherwise.
    const Case cases[] = {
        { "start follows the pointer", 1, 10.0, 2.0, 6.0, 0.0f, 80.0f, 3.0, 6.0, true },
        { "start stops 0.1 s before the end", 1, 10.0, 2.0, 6.0, 0.0f, 120.0f, 5.9, 6.0, true },
        { "start never before 0", 1, 10.0, 2.0, 6.0, 0.0f, 0.0f, 0.0, 6.0, true },
        { "end stops 0.1 s after the start", 2, 10.0, 2.0, 6.0, 0.0f, 60.0f, 2.0, 2.1, true },
        { "end never past the audio", 2, 10.0, 2.0, 6.0, 0.0f, 400.0f, 2.0, 10.0, true },
        { "short audio: the whole of it", 2, 0.05, 0.0, 0.05, 0.0f, 50.0f, 0.0, 0.05, true },
        { "the body keeps its span", 3, 10.0, 2.0, 6.0, 10.0f, 100.0f, 4.0, 8.0, true },
        { "the body stops at the end", 3, 10.0, 2.0, 6.0, 10.0f, 300.0f, 6.0, 10.0, true },
        { "no edge: nothing", 0, 10.0, 2.0, 6.0, 0.0f, 80.0f, 2.0, 6.0, false },
        { "no audio: nothing", 1, 0.0, 0.0, 0.0, 0.0f, 80.0f, 0.0, 0.0, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Pixels become seconds by (x - 50) / 100 * total: x 80 is 3 s. The body drag first takes
        // off the grab distance, so x 100 with a grab of 10 puts the start at 4 s and, with the
        // span of 4 s kept, the end at 8 s.
        scandrags::RangeStrip strip { k.edge, 50.0f, 100.0f, k.total, k.start, k.end, k.grabX };
        EXPECT_EQ (scandrags::dragRange (strip, k.x), k.moved);
        EXPECT_NEAR (strip.start, k.wantStart, 1.0e-9);
        EXPECT_NEAR (strip.end, k.wantEnd, 1.0e-9);
    }
    // A strip without width has no scale from pixels to seconds, so the drag is refused.
    scandrags::RangeStrip narrow { 1, 50.0f, 0.0f, 10.0, 2.0, 6.0, 0.0f };
    EXPECT_FALSE (scandrags::dragRange (narrow, 60.0f));
}

TEST (ScanDragMaths, TheOffsetSnapsTheLayersNewOffsetToTheGrid)
{
    // Snapping the distance alone would turn 1.3 into 1.25 and leave the layer at 1.35, between
    // grid lines. The new offset is snapped instead, and the old one taken off again: 1.5 - 0.1 =
    // 1.4.
    const auto quarter = [] (double beat) { return std::round (beat * 4.0) / 4.0; };
    EXPECT_DOUBLE_EQ (scandrags::offsetDelta (5.3, 4.0, 0.1, false, quarter), 1.3);
    // 0.1 + 1.3 = 1.4 snaps to 1.5: the layer lands on the grid.
    EXPECT_DOUBLE_EQ (scandrags::offsetDelta (5.3, 4.0, 0.1, true, quarter), 1.4);
}
