// The pressure lane edited in the grid over many notes: a crowd of long notes' faded curves is
// counted per pixel instead of filled span by span (a zoomed-out crowd of long bent notes filled
// tens of millions of spans a frame), costs what the grid's pixels hold however wide the notes
// are, and looks as the spans filled one by one did; a few notes are drawn exactly as ever.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/GridLanePainter.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;
namespace gridlanes = glimmerkey::pianoroll::gridlanes;

namespace
{
/** A roll bench at 1000 x 700 at `pixelsPerBeat`, over `count` notes `spacing` beats apart, each
    `length` beats long, a little bent (so their lanes' baselines differ) and with a pressure curve
    of its own, every fifth one bent by handles; pressure is edited in the grid and the primary
    note lies out of view. `base` is the frame under the lanes (left clear when `withBase` is
    false: a test of the lanes' work alone skips the roll's frame). */
struct GridCrowd
{
    GridCrowd (int count, double length, float pixelsPerBeat, double spacing = 0.125, bool withBase = true,
               const model::NoteData* after = nullptr)
    {
        model::NoteSequence::NoteList list;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i % 12;
            n.startBeat = spacing * i;
            n.lengthBeats = length;
            n.pitchPoints = { { 0.0, -0.25 * (i % 4) }, { 1.0, 0.0 } };
            const double lift = 0.3 * std::sin (i * 0.7);
            if (i % 5 == 0)
                n.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.8, -0.1, 0.0, 0.1, 0.0 }, { 1.0, 0.3 } };
            else
                n.pressurePoints = { { 0.0, 0.2 + lift * 0.5 }, { 0.3, 0.6 + lift }, { 0.7, 0.45 - lift * 0.5 }, { 1.0, 0.1 } };
            list.push_back (n);
        }
        if (after != nullptr)
            list.push_back (*after);
        model::NoteData far;
        far.noteNumber = 60;
        far.startBeat = 5000.0;
        far.lengthBeats = 1.0;
        list.push_back (far);
        bench.sequence.setNotesWithNewIds (list);
        for (const auto& n : bench.sequence.copyNotes())
        {
            if (n.startBeat < 4000.0)
                notes.push_back (n);
            else
                bench.state.selection.primaryId = n.id;
        }
        bench.zoomToPixelsPerBeat (pixelsPerBeat);
        bench.scrollTo (0.0, 80.0);
        base = withBase ? bench.render() : juce::Image (juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType());
        bench.state.tool.expressionLaneInEdit = 2;
    }

    juce::Rectangle<int> grid() { return bench.geometry().noteGridArea().getSmallestIntegerContainer(); }

    /** The lanes drawn over the base frame (through `renderer` when given). */
    juce::Image paint (juce::LowLevelGraphicsContext* renderer = nullptr)
    {
        auto image = base.createCopy();
        if (renderer != nullptr)
        {
            juce::Graphics g (*renderer);
            pianoroll::drawGridLanes (bench.context (g), frame);
        }
        else
        {
            juce::Graphics g (image);
            pianoroll::drawGridLanes (bench.context (g), frame);
        }
        return image;
    }

    /** The lanes as every faded span and baseline filled one by one draw them over the base frame:
        a baseline a note, a span for each pixel column its curve crosses, then its points. */
    juce::Image oneByOne()
    {
        auto image = base.createCopy();
        juce::Graphics g (image);
        const auto geo = bench.geometry();
        const auto area = geo.noteGridArea();
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        const auto colour = pianoroll::lanepaint::curveColour (1);
        juce::RectangleList<int> baselines, spans;
        std::vector<juce::Point<float>> dots;
        for (const auto& note : bench.sequence.copyNotes())
        {
            const auto band = gridlanes::band (geo, note);
            if (note.id == bench.state.selection.primaryId || ! band.intersects (area))
                continue;
            const float base = gridlanes::baselineY (geo, note);
            baselines.addWithoutMerging ({ (int) band.getX(), (int) base, juce::jmax (1, (int) band.getWidth()), 1 });
            const int a = (int) std::floor (juce::jmax (band.getX(), area.getX()));
            const int b = (int) std::ceil (juce::jmin (band.getRight(), area.getRight()));
            const auto yAt = [&] (float x) { return base - (float) note.expressionAt (0, geo.xToBeat (x)) * 5.0f * geo.rowHeight(); };
            for (int x = a; x < b; ++x)
            {
                const float p = yAt ((float) x), q = yAt ((float) x + 1.0f);
                const float top = juce::jmin (p, q) - 0.5f, bottom = juce::jmax (p, q) + 0.5f;
                spans.addWithoutMerging ({ x, (int) std::lround (top), 1, juce::jmax (1, (int) std::lround (bottom - top)) });
            }
            for (int i = 0; b > a && i < (int) note.pressurePoints.size(); ++i)
            {
                const auto at = gridlanes::pointPosition (geo, note, 0, i);
                if (at.x >= (float) a - 4.0f && at.x <= (float) b + 4.0f)
                    dots.push_back (at);
            }
        }
        g.setColour (colour.withAlpha (0.12f));
        g.fillRectList (baselines);
        g.setColour (colour.withAlpha (0.36f));
        g.fillRectList (spans);
        const pianoroll::lanepaint::DotStamp dot (2.5f, colour.withAlpha (0.4f), juce::Colours::white.withAlpha (0.34f), 1.0f);
        for (const auto& p : dots)
            dot.draw (g, p);
        return image;
    }

    /** The faded spans' columns a frame drawn one by one fills. */
    long long spanColumns()
    {
        const auto geo = bench.geometry();
        const auto area = geo.noteGridArea();
        long long columns = 0;
        for (const auto& note : notes)
        {
            const auto band = gridlanes::band (geo, note);
            if (band.intersects (area))
                columns += juce::jmax (0, (int) std::ceil (juce::jmin (band.getRight(), area.getRight())) - (int) std::floor (juce::jmax (band.getX(), area.getX())));
        }
        return columns;
    }

    glimmerkey::test::RollPaintBench bench { 1000, 700 };
    pianoroll::GridLaneFrame frame;
    std::vector<model::NoteData> notes;
    juce::Image base;
};

int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}
} // namespace

TEST (GridLaneCrowd, ACrowdOfLongNotesFillsNoSpanEachAndCostsWhatTheGridHoldsHoweverLongTheNotes)
{
    // 400 notes of 80 beats and the same of 320 at 4 px a beat: each curve across 320 of the
    // grid's columns or all it shows of them, hundreds over most of them. A curve's stretches
    // climb and fall as many rows either way, and that is what the frame's work may follow.
    const auto faded = pianoroll::lanepaint::curveColour (1).withAlpha (0.36f);
    std::size_t added[2] = {};
    for (const int i : { 0, 1 })
    {
        GridCrowd crowd (400, i == 0 ? 80.0 : 320.0, 4.0f);
        SCOPED_TRACE (i == 0 ? "80 beats" : "320 beats");
        ASSERT_GT (crowd.spanColumns(), (long long) crowd.grid().getWidth() * 40) << "the grid is not crowded";
        auto image = crowd.base.createCopy();
        glimmerkey::test::FillWatcher watcher (image, faded);
        crowd.paint (&watcher);
        glimmerkey::test::writeReviewPicture (image, i == 0 ? "grid-pressure-lanes-long-crowd.png" : "grid-pressure-lanes-longer-crowd.png");
        RecordProperty (i == 0 ? "spanFills80" : "spanFills320", watcher.rectFills);
        EXPECT_LE (watcher.rectFills, crowd.grid().getWidth()) << "the frame filled a span for each column each curve crosses";
        added[i] = crowd.frame.crowd.rectanglesAdded();
    }
    RecordProperty ("rectanglesAdded80", (int) added[0]);
    RecordProperty ("rectanglesAdded320", (int) added[1]);
    EXPECT_LT ((double) added[1], 1.5 * (double) added[0]) << "the frame's work followed the notes' widths";
}

TEST (GridLaneCrowd, LooksAsTheSpansFilledOneByOneAndAFewNotesExactlySo)
{
    struct Case
    {
        const char* name;
        int count;
        double length;
        float pixelsPerBeat;
        double differingShare; ///< of the grid's pixels, more than 3 levels off
    };
    for (const auto& c : { Case { "few", 6, 2.0, 40.0f, 0.0 }, Case { "crowd", 400, 30.0, 6.0f, 0.002 } })
    {
        SCOPED_TRACE (c.name);
        GridCrowd crowd (c.count, c.length, c.pixelsPerBeat);
        const auto drawn = crowd.paint();
        const auto expected = crowd.oneByOne();
        glimmerkey::test::writeReviewPicture (drawn, juce::String ("grid-pressure-lanes-") + c.name + ".png");
        const auto grid = crowd.grid().getIntersection (drawn.getBounds());
        int differing = 0, largest = 0, changed = 0;
        for (int y = grid.getY(); y < grid.getBottom(); ++y)
            for (int x = grid.getX(); x < grid.getRight(); ++x)
            {
                const int d = largestChannelDifference (drawn.getPixelAt (x, y), expected.getPixelAt (x, y));
                differing += d > 3 ? 1 : 0;
                largest = std::max (largest, d);
                changed += largestChannelDifference (drawn.getPixelAt (x, y), crowd.base.getPixelAt (x, y)) > 3 ? 1 : 0;
            }
        const double pixels = (double) grid.getWidth() * (double) grid.getHeight();
        EXPECT_GT (changed, (int) (pixels * 0.001)) << "the lanes drew next to nothing";
        if (c.differingShare == 0.0)
            EXPECT_EQ (largest, 0) << "a few notes' lanes changed";
        else
            EXPECT_LE ((double) differing, pixels * c.differingShare) << "the crowd's shades are off; largest " << largest;
        RecordProperty (std::string (c.name) + "Differing", differing);
        RecordProperty (std::string (c.name) + "Largest", largest);
    }
}

TEST (GridLaneCrowd, FourTimesTheCurvesOverEveryColumnCostLessThanTwiceTheWork)
{
    // 500 notes over the first 100 beats and then 2,000 over the same beats, each 200 beats long
    // at 4 px a beat: every column right of the starts under hundreds of curves, then four times
    // as many. A column stacks only so many; the rest cost a few pieces each, not the rows
    // their curves climb and fall.
    std::size_t added[2] = {};
    for (const int i : { 0, 1 })
    {
        const int count = i == 0 ? 500 : 2000;
        GridCrowd crowd (count, 200.0, 4.0f, 100.0 / count, false);
        SCOPED_TRACE (count);
        const auto image = crowd.paint();
        if (i == 1)
            glimmerkey::test::writeReviewPicture (image, "grid-pressure-lanes-dense-crowd.png");
        added[i] = crowd.frame.crowd.rectanglesAdded();
        ASSERT_GT (added[i], (std::size_t) count) << "not drawn as a crowd";
    }
    RecordProperty ("rectanglesAdded500", (int) added[0]);
    RecordProperty ("rectanglesAdded2000", (int) added[1]);
    EXPECT_LT ((double) added[1], 2.0 * (double) added[0]) << "the frame's work followed the curves over each column";
}

TEST (GridLaneCrowd, ABentStretchOverFullColumnsKeepsItsBulge)
{
    // The dense crowd fills every column right of its starts; one more note just above it bulges
    // up between two points of one value (their handles). Its stretch over the full columns is
    // spread, and its bulge must still rise above the crowd, where a piece straight from end to
    // end would lie inside it.
    model::NoteData bump;
    bump.noteNumber = 72;
    bump.startBeat = 100.0;
    bump.lengthBeats = 150.0;
    bump.pressurePoints = { { 0.0, 0.1, 0.0, 0.0, 0.3, 1.5 }, { 1.0, 0.1, -0.3, 1.5, 0.0, 0.0 } };
    GridCrowd with (2000, 200.0, 4.0f, 100.0 / 2000, false, &bump);
    GridCrowd without (2000, 200.0, 4.0f, 100.0 / 2000, false);
    const auto a = with.paint(), b = without.paint();
    const auto grid = with.grid().getIntersection (a.getBounds());
    const int x = (int) with.bench.geometry().beatToX (175.0);
    ASSERT_TRUE (grid.contains (x, grid.getCentreY()));
    const auto topmost = [&] (const juce::Image& image) {
        for (int y = grid.getY(); y < grid.getBottom(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return y;
        return grid.getBottom();
    };
    glimmerkey::test::writeReviewPicture (a, "grid-pressure-lanes-bulge-over-crowd.png");
    RecordProperty ("crowdTop", topmost (b));
    RecordProperty ("withBulgeTop", topmost (a));
    EXPECT_LT (topmost (a), topmost (b) - 4) << "the bulge was drawn as a straight piece inside the crowd";
}
