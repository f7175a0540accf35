#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/Ruler.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (RulerPainting, BeatLabelsCountFromTheFirstBar)
{
    struct Case
    {
        const char* name;
        double beat;
        int numerator, denominator;
        double firstBar;
        const char* expected;
    };
    const Case cases[] = {
        { "4/4, second beat", 1.0, 4, 4, 1.0, "1.2" },
        { "4/4, bar 3", 9.0, 4, 4, 1.0, "3.2" },
        { "6/8: eighths, bar of 3 beats", 0.5, 6, 8, 1.0, "1.2" },
        { "6/8, last eighth", 2.5, 6, 8, 1.0, "1.6" },
        { "first bar 0.5: counting shifted by half a bar", 0.0, 4, 4, 0.5, "0.3" },
        { "first bar 5", 4.0, 4, 4, 5.0, "6.1" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        EXPECT_EQ (pianoroll::beatLabel (k.beat, k.numerator, k.denominator, k.firstBar), juce::String (k.expected));
    }
}

TEST (RulerPainting, TicksStopAtTheTimelinesEndAndBarLabelsThinWhenCrowded)
{
    RollPaintBench bench;
    bench.render();
    ASSERT_TRUE (bench.report.contains ("drawBeatNumbers"));
    ASSERT_TRUE (bench.report.contains ("drawTimelineBar"));
    const auto geo = bench.geometry();
    const float end = geo.beatToX (geo.contentBeats());
    ASSERT_FALSE (bench.memory.rulerTicks.empty());
    for (const auto& tick : bench.memory.rulerTicks)
    {
        EXPECT_LE (tick.x, end + 0.5f);
        EXPECT_GE (tick.x, (float) geo.keyboardWidth());
    }

    // Bar ticks fall on bar starts: 7 px ticks at multiples of 4 beats.
    int barTicks = 0;
    for (const auto& tick : bench.memory.rulerTicks)
        if (tick.bottom - tick.top >= 6.5f)
        {
            ++barTicks;
            const double beat = geo.xToBeat (tick.x);
            EXPECT_NEAR (std::fmod (beat + 0.01, 4.0), 0.01, 0.02) << beat;
        }
    EXPECT_GE (barTicks, 8);

    // Zoomed far out on a long timeline: labels thin to every 2nd, 4th ... bar, from bar index 0.
    bench.state.view.contentBeats = 4096;
    bench.state.view.zoomX = 1.0f;
    bench.state.grid.gridSetting = 0;
    bench.state.layoutStale = true;
    bench.render();
    std::vector<int> bars;
    for (const auto& tick : bench.memory.rulerTicks)
        if (tick.bottom - tick.top >= 6.5f)
            bars.push_back ((int) std::lround (bench.geometry().xToBeat (tick.x) / 4.0));
    ASSERT_GE (bars.size(), 2u);
    const int step = bars[1] - bars[0];
    EXPECT_GT (step, 1);
    EXPECT_EQ (step & (step - 1), 0) << "a power of two";
    for (int bar : bars)
        EXPECT_EQ (bar % step, 0);
}

TEST (RulerPainting, TimeSelectionShowsACloseButtonOnlyWhenWideEnough)
{
    RollPaintBench bench;
    auto& marks = bench.state.marks;
    marks.selectionActive = true;
    marks.selectionStart = 2.0;
    marks.selectionEnd = 6.0;
    bench.state.layoutStale = true;
    const auto image = bench.render();
    const auto button = bench.layout().boundsOf ("timeSelectionClose");
    ASSERT_FALSE (button.isEmpty());
    const auto geo = bench.geometry();
    EXPECT_NEAR (button.getRight(), geo.beatToX (6.0) - 2.0f, 0.5f);
    // Red behind the white cross.
    const auto fill = RollPaintBench::pixel (image, juce::Point<float> (button.getX() + 1.5f, button.getCentreY()));
    EXPECT_GT (fill.getRed(), 150);
    EXPECT_LT (fill.getGreen(), 120);

    // A selection narrower than 2.5 buttons has none.
    marks.selectionEnd = 2.0 + 20.0 / geo.pixelsPerBeat();
    bench.state.layoutStale = true;
    bench.render();
    EXPECT_TRUE (bench.layout().boundsOf ("timeSelectionClose").isEmpty());
}

TEST (RulerPainting, TheRulerOfAViewScrolledByPartOfAPixelStandsOverTheGridsLines)
{
    // The grid of a view moved by part of a pixel is drawn at the nearest whole pixel: the
    // ruler's ticks and numbers are too, so they stand over its bar and beat lines, and a still
    // view at a whole pixel shows the same ruler from its kept number pictures as drawn afresh.
    RollPaintBench gliding, whole;
    const auto geo = gliding.geometry();
    const float ppb = geo.pixelsPerBeat();
    const int rulerTop = geo.headerHeight() - gliding.state.header.rulerHeight;
    const auto ruler = juce::Rectangle<int>::leftTopRightBottom (geo.keyboardWidth(), rulerTop, geo.width(), geo.headerHeight());
    const auto differing = [&] (const juce::Image& a, const juce::Image& b) {
        int count = 0;
        for (int y = ruler.getY(); y < ruler.getBottom(); ++y)
            for (int x = ruler.getX(); x < ruler.getRight(); ++x)
                count += RollPaintBench::distance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 3 ? 1 : 0;
        return count;
    };
    const struct
    {
        float x; ///< the scroll in pixels
        int wx;  ///< the whole pixels it shows the ruler at
    } cases[] = { { 40.0f, 40 }, { 40.3f, 40 }, { 40.7f, 41 }, { 41.45f, 41 }, { 131.55f, 132 }, { 17.6f, 18 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        gliding.state.view.scrollX = c.x / ppb;
        whole.memory.labels.clear(); // every number drawn afresh
        whole.state.view.scrollX = (float) c.wx / ppb;
        gliding.render();
        const auto glided = gliding.render(); // the numbers from their kept pictures
        const auto expected = whole.render();
        ASSERT_FALSE (gliding.memory.rulerTicks.empty());
        EXPECT_EQ (differing (glided, expected), 0);
        ASSERT_EQ (gliding.memory.rulerTicks.size(), whole.memory.rulerTicks.size());
        for (size_t i = 0; i < gliding.memory.rulerTicks.size(); ++i)
            EXPECT_FLOAT_EQ (gliding.memory.rulerTicks[i].x, whole.memory.rulerTicks[i].x);
    }
}
