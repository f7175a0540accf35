#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/VoiceTracePainter.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ForwardingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

namespace
{
/** The software renderer, counting the clip cuts and saved states a painter asks for. */
class ClipCountingRenderer : public glimmerkey::test::ForwardingRenderer
{
public:
    using ForwardingRenderer::ForwardingRenderer;

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        ++cuts;
        return ForwardingRenderer::clipToRectangle (r);
    }
    void saveState() override
    {
        ++saves;
        ForwardingRenderer::saveState();
    }

    int cuts = 0, saves = 0;
};
} // namespace

// While a take plays, one repaint often holds a few strips far apart (the play head's on the
// right, the navigation corner's on the left): the bounds of that clip span the grid, but only
// the trace's pieces inside a strip can show.
TEST (VoiceTracePainting, APaintOfStripsFarApartWorksOnlyOnThePiecesInsideThem)
{
    TraceFrame f;
    const auto frame = f.bench.render(); // lays the roll out for the painter's own calls
    const auto geo = f.bench.geometry();
    const auto grid = geo.noteGridArea().toNearestInt();
    // A voice held across the view, twenty points a beat, with its bands on.
    auto& points = f.bench.state.voiceTrace.points;
    for (double beat = geo.xToBeat ((float) grid.getX()); beat < geo.xToBeat ((float) grid.getRight()); beat += 0.05)
    {
        points.push_back (tracePoint ((float) beat, 65.0f + 0.5f * std::sin ((float) beat), 65.3f, 0.8f));
        points.back().amountB = points.back().amountC = 0.5f;
    }

    // The trace alone, painted over the whole grid and then over the two strips only.
    struct Painted
    {
        juce::Image image;
        int cuts = 0, saves = 0;
    };
    const auto paintTrace = [&] (const juce::RectangleList<int>& clip) {
        Painted out { juce::Image (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true, juce::SoftwareImageType()) };
        ClipCountingRenderer renderer (out.image);
        {
            juce::Graphics g (renderer);
            EXPECT_TRUE (g.reduceClipRegion (clip));
            const auto c = f.bench.context (g);
            glimmerkey::pianoroll::drawVoiceTrace (c);
        }
        out.cuts = renderer.cuts;
        out.saves = renderer.saves;
        return out;
    };
    juce::RectangleList<int> strips;
    strips.add ({ grid.getX(), grid.getY(), 12, grid.getHeight() });
    strips.add ({ grid.getRight() - 40, grid.getY(), 12, grid.getHeight() });
    const auto whole = paintTrace (juce::RectangleList<int> (grid));
    const auto part = paintTrace (strips);

    // The strips, 12 pixels wide each, hold a few dozen of the hundreds of pieces, while a
    // whole paint cuts the clip for each of the hundreds across the view (five per segment).
    int inStrips = 0;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const float x0 = geo.beatToX (points[i - 1].beat), x1 = geo.beatToX (points[i].beat);
        for (const auto& s : strips)
            if (s.toFloat().expanded (6.0f, 0.0f).intersects (juce::Rectangle<float> (std::min (x0, x1), (float) grid.getY(), std::abs (x1 - x0) + 1.0f, 1.0f)))
            {
                ++inStrips;
                break;
            }
    }
    ASSERT_GT (inStrips, 0);
    ASSERT_GT ((int) points.size(), 10 * inStrips);
    EXPECT_GT (whole.cuts, 10 * inStrips) << "a whole paint cuts the clip for every piece";
    EXPECT_LE (part.cuts, 1 + 5 * inStrips) << "the clip was cut for pieces outside the strips";
    EXPECT_LE (part.saves, 1 + 5 * inStrips);

    // Inside the strips the trace shows as a whole paint shows it (a smoothed line cut by a
    // strip's side takes another level in the side's own pixels; a piece left out would differ
    // by far more).
    const auto apart = [] (juce::Colour a, juce::Colour b) {
        const auto d = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y); };
        return std::max ({ d (a.getRed(), b.getRed()), d (a.getGreen(), b.getGreen()), d (a.getBlue(), b.getBlue()),
                           d (a.getAlpha(), b.getAlpha()) });
    };
    int differ = 0, drawn = 0;
    for (const auto& s : strips)
        for (int y = s.getY(); y < s.getBottom(); ++y)
            for (int x = s.getX() + 1; x < s.getRight() - 1; ++x)
            {
                differ += apart (part.image.getPixelAt (x, y), whole.image.getPixelAt (x, y)) > 4;
                drawn += part.image.getPixelAt (x, y).getAlpha() > 0;
            }
    EXPECT_GT (drawn, 0) << "the strips show none of the trace";
    EXPECT_EQ (differ, 0) << "a paint of the strips differs from the whole paint there";
}
