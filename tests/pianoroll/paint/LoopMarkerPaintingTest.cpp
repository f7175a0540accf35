// The loop at the top of the note grid: what a user sees of a playing loop, a switched-off one,
// a roll without a loop and a ruler range the Loop button would take.

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
struct LoopFrame
{
    RollPaintBench bench;
    float top = 0.0f;

    LoopFrame()
    {
        bench.scrollTo (0.0, 72.0);
        top = bench.layout().grid.getY();
    }

    void setLoop (double start, double end, bool on)
    {
        auto& time = bench.state.time;
        time.loopStart = start;
        time.loopEnd = end;
        time.loopEndManual = end > 0.0;
        time.loopMarkersGhosted = ! on;
    }

    float x (double beat) { return bench.geometry().beatToX (beat); }
    // Inside a flag's body, just off its upright edge.
    juce::Point<int> inFlag (double beat, bool pointsRight)
    {
        return { juce::roundToInt (x (beat) + (pointsRight ? 4.0f : -4.0f)), juce::roundToInt (top + 7.0f) };
    }
    juce::Point<int> inGrid (double beat) { return { juce::roundToInt (x (beat)) + 3, juce::roundToInt (top + 120.0f) }; }
};

int loopMarkerBrightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }
} // namespace

TEST (LoopMarkerPainting, APlayingLoopShadesOutsideAndShowsBothFlags)
{
    LoopFrame off;
    off.setLoop (400.0, 404.0, false);
    const auto plain = off.bench.render();

    LoopFrame on;
    on.setLoop (2.0, 6.0, true);
    const auto image = on.bench.render();
    EXPECT_TRUE (on.bench.report.contains ("drawLoopMarker"));
    juce::Image scratch (juce::Image::ARGB, 1, 1, true);
    juce::Graphics scratchGraphics (scratch);
    const auto accent = on.bench.context (scratchGraphics).themes.accent();

    // Outside the loop the grid is darker, inside it is as without a loop.
    EXPECT_LT (loopMarkerBrightness (RollPaintBench::pixel (image, on.inGrid (8.0))), loopMarkerBrightness (RollPaintBench::pixel (plain, on.inGrid (8.0))));
    EXPECT_LT (loopMarkerBrightness (RollPaintBench::pixel (image, on.inGrid (1.0))), loopMarkerBrightness (RollPaintBench::pixel (plain, on.inGrid (1.0))));
    EXPECT_LE (RollPaintBench::distance (RollPaintBench::pixel (image, on.inGrid (4.0)), RollPaintBench::pixel (plain, on.inGrid (4.0))), 2);
    // The start flag points right from beat 2, the end flag left from beat 6, both in the accent.
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, on.inFlag (2.0, true)), accent), 40);
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, on.inFlag (6.0, false)), accent), 40);
}

TEST (LoopMarkerPainting, OffLoopsAndRollsWithoutALoopShowOnlyTheirFlag)
{
    struct Case
    {
        const char* name;
        double start, end;
        bool on;
        double flagBeat; // where the one flag (pointing left) is drawn
    };
    // Placed markers, switched off: the end flag alone, dimmed. No markers: the hint flag 16 px
    // after the loop start (drawn at beat 0 + 16 px, checked through its x).
    const Case cases[] = { { "markers set, looping off", 2.0, 6.0, false, 6.0 }, { "no loop", 0.0, -1.0, false, -1.0 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // The baseline: a switched-off loop whose one flag lies far out of view.
        LoopFrame plain;
        plain.setLoop (400.0, 404.0, false);
        const auto before = plain.bench.render();
        LoopFrame f;
        f.setLoop (k.start, k.end, k.on);
        const auto image = f.bench.render();
        // No shading anywhere.
        EXPECT_LE (RollPaintBench::distance (RollPaintBench::pixel (image, f.inGrid (9.0)), RollPaintBench::pixel (before, f.inGrid (9.0))), 2);
        EXPECT_LE (RollPaintBench::distance (RollPaintBench::pixel (image, f.inGrid (1.0)), RollPaintBench::pixel (before, f.inGrid (1.0))), 2);
        const juce::Point<int> flag = k.flagBeat >= 0.0 ? f.inFlag (k.flagBeat, false)
                                                         : juce::Point<int> (juce::roundToInt (f.x (0.0) + 16.0f - 4.0f), juce::roundToInt (f.top + 7.0f));
        EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (image, flag), RollPaintBench::pixel (before, flag)), 10);
        // No start flag.
        EXPECT_LE (RollPaintBench::distance (RollPaintBench::pixel (image, f.inFlag (2.0, true)), RollPaintBench::pixel (before, f.inFlag (2.0, true))), 2);
    }
}

TEST (LoopMarkerPainting, ARulerRangeTheButtonWouldLoopGetsAmberFlagsUnlessItIsTheLoop)
{
    for (const bool sameAsLoop : { false, true })
    {
        SCOPED_TRACE (sameAsLoop ? "range equals the loop" : "range differs");
        LoopFrame f;
        f.setLoop (2.0, 6.0, true);
        auto& marks = f.bench.state.marks;
        marks.selectionActive = true;
        marks.selectionStart = sameAsLoop ? 2.0 : 8.0;
        marks.selectionEnd = sameAsLoop ? 6.0 : 10.0;
        const auto image = f.bench.render();
        const auto amberish = RollPaintBench::pixel (image, f.inFlag (marks.selectionStart, true));
        const bool amber = amberish.getRed() > 120 && amberish.getGreen() > 80 && amberish.getBlue() < amberish.getGreen();
        EXPECT_EQ (amber, ! sameAsLoop);
    }
}
