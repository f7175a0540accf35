// While a voice take records, the window's tick hands the roll the trace points heard since the
// last tick. The roll repaints only where the new segments land: every pixel they change lies in
// what it repainted, a paint of just that area shows what a whole paint shows there, and points
// the view does not show repaint nothing.
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollVoiceTraceState.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollRepaintLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using glimmerkey::pianoroll::VoiceTracePoint;
using glimmerkey::test::RollBench;
using glimmerkey::test::RollRepaintLog;

namespace
{
/** The largest difference of the two colours' channels. */
int apart (juce::Colour a, juce::Colour b)
{
    const auto d = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y); };
    return std::max ({ d (a.getRed(), b.getRed()), d (a.getGreen(), b.getGreen()), d (a.getBlue(), b.getBlue()),
                       d (a.getAlpha(), b.getAlpha()) });
}

struct TraceCase
{
    const char* name;
    bool bands;     ///< the voice's expression amounts are on (the bands around the note line)
    bool laneCurve; ///< the expression panel shows a lane the voice sends
    float firstBatchFrom, secondBatchFrom; ///< the beats each tick's points start at
    bool secondBatchShows;
};

/** Points a steady voice gives over `beats` from `from`, every 1/40 beat, gliding up a tone. */
std::vector<VoiceTracePoint> heard (const TraceCase& k, float from, float beats)
{
    std::vector<VoiceTracePoint> points;
    for (float b = 0.0f; b <= beats; b += 0.025f)
    {
        VoiceTracePoint p;
        p.beat = from + b;
        p.notePitch = 64.0f + 2.0f * (b / beats);
        p.rawPitch = p.notePitch + 0.3f;
        if (k.bands)
        {
            p.amountA = 0.9f;
            p.amountB = 0.6f;
            p.amountC = 0.4f;
        }
        if (k.laneCurve)
            p.laneLevel = 0.2f + 0.6f * (b / beats);
        points.push_back (p);
    }
    return points;
}
} // namespace

TEST (VoiceTraceRepaint, ATickRepaintsOnlyWhereItsNewPointsLand)
{
    const TraceCase cases[] = {
        { "note and raw lines", false, false, 1.0f, 2.0f, true },
        { "with the expression bands", true, false, 1.0f, 2.0f, true },
        { "with the lane curve in the open expression panel", true, true, 1.0f, 2.0f, true },
        { "heard past the view's right edge", true, true, 400.0f, 401.0f, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollBench bench;
        auto& roll = bench.roll();
        roll.setVisible (true); // a hidden component passes no repaint on
        bench.showAround (0.0, 65.0);
        if (k.laneCurve)
        {
            roll.setExpressionPanelOpen (true);
            bench.state().panels.expression.laneKind = 1;
        }
        bench.tick();
        roll.startVoiceTrace (roll.expressionPanelLane());
        roll.appendVoiceTrace (heard (k, k.firstBatchFrom, 1.0f));
        const auto before = bench.render();

        auto* log = new RollRepaintLog;
        roll.setCachedComponentImage (log); // the roll owns it from here
        log->areas.clear();
        roll.appendVoiceTrace (heard (k, k.secondBatchFrom, 0.5f));
        RollRepaintLog repainted;
        repainted.areas = log->areas;
        roll.setCachedComponentImage (nullptr); // paints go to the image again

        if (! k.secondBatchShows)
        {
            EXPECT_TRUE (repainted.areas.empty()) << "points out of view repainted " << repainted.bounds().toString();
            continue;
        }
        ASSERT_FALSE (repainted.areas.empty()) << "the new points repainted nothing";
        const auto all = repainted.bounds();
        const auto grid = bench.geometry().noteGridArea().toNearestInt();
        // Half a beat of a gliding voice: far less than the grid's width.
        EXPECT_LT (all.getWidth(), grid.getWidth() / 4) << "repainted " << all.toString() << " of the grid " << grid.toString();

        const auto after = bench.render();
        // The trace draws below the header, whose look can change from one paint to the next with
        // nothing else changed.
        int changed = 0, outside = 0;
        for (int y = grid.getY(); y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
                if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
                {
                    ++changed;
                    if (! repainted.covers (x, y) && ++outside <= 3)
                        ADD_FAILURE() << "(" << x << ", " << y << ") changed outside " << all.toString();
                }
        EXPECT_GT (changed, 0) << "the new points drew nothing";

        // What the window paints of just the repainted area is what a whole paint shows there (the
        // expression lane's own look differs by a level or two at a clip's edge, with or without a
        // trace; a segment left out would differ by far more).
        const auto part = bench.render (all);
        int differ = 0;
        for (int y = 0; y < part.getHeight(); ++y)
            for (int x = 0; x < part.getWidth(); ++x)
                differ += apart (part.getPixelAt (x, y), after.getPixelAt (all.getX() + x, all.getY() + y)) > 4;
        EXPECT_EQ (differ, 0) << "a paint of " << all.toString() << " differs from the whole paint there";
    }
}
