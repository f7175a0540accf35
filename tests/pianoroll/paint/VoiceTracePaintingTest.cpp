#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/VoiceTracePainter.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::pianoroll::VoiceTracePoint;
using glimmerkey::test::RollPaintBench;

namespace
{
VoiceTracePoint tracePoint (float beat, float note, float raw = 0.0f, float amountA = -1.0f)
{
    VoiceTracePoint p;
    p.beat = beat;
    p.notePitch = note;
    p.rawPitch = raw;
    p.amountA = amountA;
    return p;
}

/** A roll with nothing under the trace, so a pixel the trace did not touch stays transparent. */
struct TraceFrame
{
    RollPaintBench bench { 800, 600 };

    TraceFrame()
    {
        bench.hideBackdrop();
        bench.scrollTo (0.0, 72.0);
    }
    juce::Point<float> at (double beat, double pitch, float dy = 0.0f) const
    {
        const auto geo = bench.geometry();
        return { geo.beatToX (beat), geo.pitchToY (pitch) + geo.rowHeight() * 0.5f + dy };
    }
    juce::Colour pixelAt (const juce::Image& image, double beat, double pitch, float dy = 0.0f) const
    {
        return RollPaintBench::pixel (image, at (beat, pitch, dy));
    }
};
} // namespace

TEST (VoiceTracePainting, TheLinesAndBandsFollowWhatTheVoiceDidAndSkipItsGaps)
{
    TraceFrame f;
    auto& points = f.bench.state.voiceTrace.points;
    // Beats 1-2: heard, raw line two rows above the note line, loud. Beat 2-3: the tracker lost the
    // note. Beats 3-4: heard again, raw pitch lost at beat 4, band amount gone at beat 4.
    points = { tracePoint (1.0f, 65.0f, 67.0f, 1.0f), tracePoint (2.0f, 65.0f, 67.0f, 1.0f),
               tracePoint (2.5f, 0.0f, 67.0f, 1.0f),  tracePoint (3.0f, 65.0f, 67.0f, 1.0f),
               tracePoint (4.0f, 65.0f, 0.0f, -1.0f) };
    const auto image = f.bench.render();
    const float rowH = f.bench.geometry().rowHeight();
    ASSERT_GT (rowH, 8.0f);

    const auto note = f.pixelAt (image, 1.5, 65.0);
    EXPECT_GT (note.getAlpha(), 0);
    EXPECT_GT (note.getGreen(), note.getRed());
    const auto raw = f.pixelAt (image, 1.5, 67.0);
    EXPECT_GT (raw.getAlpha(), 0);
    EXPECT_LT (RollPaintBench::distance (raw, juce::Colour (0xff94A3B8)), 40);
    // Band A reaches 0.95 x half a row either side of the note line; look halfway out.
    const auto band = f.pixelAt (image, 1.5, 65.0, -rowH * 0.95f * 0.25f);
    EXPECT_GT (band.getAlpha(), 0);
    EXPECT_GT (band.getRed(), band.getBlue());

    // The gap: nothing on either side of the lost frame, not even the raw line.
    EXPECT_EQ (f.pixelAt (image, 2.25, 65.0).getAlpha(), 0);
    EXPECT_EQ (f.pixelAt (image, 2.25, 67.0).getAlpha(), 0);
    EXPECT_EQ (f.pixelAt (image, 2.75, 65.0).getAlpha(), 0);
    // Raw pitch lost at one end: only the raw line goes; an amount below 0 at one end: no band.
    EXPECT_GT (f.pixelAt (image, 3.5, 65.0).getAlpha(), 0);
    EXPECT_EQ (f.pixelAt (image, 3.5, 67.0).getAlpha(), 0);
    EXPECT_EQ (f.pixelAt (image, 3.5, 65.0, -rowH * 0.95f * 0.25f).getAlpha(), 0);
    EXPECT_TRUE (f.bench.report.contains ("drawVoiceTrace"));
}

TEST (VoiceTracePainting, NothingShowsForOnePointOrWithTheTraceSwitchedOff)
{
    struct Case
    {
        const char* name;
        int points;
        bool visible;
    };
    const Case cases[] = { { "one point", 1, true }, { "switched off", 3, false }, { "two points", 2, true } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        TraceFrame f;
        for (int i = 0; i < k.points; ++i)
            f.bench.state.voiceTrace.points.push_back (tracePoint (1.0f + (float) i, 65.0f, 65.0f));
        f.bench.state.voiceTrace.visible = k.visible;
        const auto image = f.bench.render();
        const bool drawn = k.points >= 2 && k.visible;
        EXPECT_EQ (f.pixelAt (image, 1.5, 65.0).getAlpha() > 0, drawn);
        EXPECT_EQ (! f.bench.report.boundsOf ("drawVoiceTrace").isEmpty(), drawn);
    }
}

TEST (VoiceTracePainting, TheLaneCurveShowsTheLiveLevelInTheOpenExpressionLane)
{
    struct Case
    {
        const char* name;
        bool panelOpen;
        int laneKind;
        bool drawn;
    };
    const Case cases[] = { { "pressure lane open", true, 1, true },
                           { "panel closed", false, 1, false },
                           { "take started with the panel closed", true, -1, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const auto renderLane = [&] (bool withTrace) {
            TraceFrame f;
            f.bench.state.panels.expression.open = k.panelOpen;
            f.bench.state.panels.expression.progress = k.panelOpen ? 1.0f : 0.0f;
            f.bench.state.layoutStale = true;
            auto& trace = f.bench.state.voiceTrace;
            trace.laneKind = k.laneKind;
            if (withTrace)
                for (float beat : { 1.0f, 2.0f, 3.0f })
                {
                    auto p = tracePoint (beat, 0.0f); // no pitch heard: only the lane curve can show
                    p.laneLevel = 0.25f;
                    trace.points.push_back (p);
                }
            const auto image = f.bench.render();
            const auto lane = f.bench.geometry().expressionLaneArea().toFloat();
            const juce::Point<float> onCurve { f.bench.geometry().beatToX (1.5), lane.getBottom() - lane.getHeight() * 0.25f };
            return RollPaintBench::pixel (image, onCurve);
        };
        const auto before = renderLane (false);
        const auto after = renderLane (true);
        EXPECT_EQ (before != after, k.drawn);
        if (k.drawn)
        {
            EXPECT_GT (after.getBlue(), after.getRed());
        }
    }
}
