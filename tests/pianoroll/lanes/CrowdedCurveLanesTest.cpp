// A note curve lane over a crowd of selected curves: the curves are composed column by column
// instead of filled and stroked one path each (an edge table as tall as its area per curve made a
// zoomed-out whole selection cost seconds a frame), and the crowd looks as the curves drawn one
// by one did.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/CurveCrowdColumns.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

namespace
{
/** The pressure lane of a roll bench at 1000 x 700 over `count` notes `spacing` beats apart, each
    `length` beats long with a pressure curve of its own, all selected, the primary note out of
    view (so the lane shows no empty hint and no primary curve); `paint` paints the panel into
    `image`. */
struct PressureLane
{
    PressureLane (int count, double spacing, double length = 1.0, float pixelsPerBeat = 0.0f)
    {
        auto& panel = bench.state.panels.expression;
        panel.open = true;
        panel.progress = 1.0f;
        panel.laneKind = 1;
        model::NoteSequence::NoteList list;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i % 12;
            n.startBeat = spacing * i;
            n.lengthBeats = length;
            const double lift = 0.3 * std::sin (i * 0.7);
            n.pressurePoints = { { 0.0, 0.2 + lift * 0.5 }, { 0.3, 0.6 + lift }, { 0.7, 0.45 - lift * 0.5 }, { 1.0, 0.1 } };
            list.push_back (n);
        }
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
        if (pixelsPerBeat > 0.0f)
            bench.zoomToPixelsPerBeat (pixelsPerBeat);
        bench.scrollTo (0.0, 80.0);
        bench.render();
    }

    void select (bool all)
    {
        bench.state.selection.notes.clear();
        if (all)
            for (const auto& n : notes)
                bench.state.selection.notes.insert (n.id);
    }

    void paint (juce::LowLevelGraphicsContext* renderer = nullptr)
    {
        std::unique_ptr<juce::Graphics> own = renderer != nullptr ? std::make_unique<juce::Graphics> (*renderer)
                                                                  : std::make_unique<juce::Graphics> (image);
        pianoroll::drawExpressionPanel (bench.context (*own), lanes);
    }

    juce::Rectangle<float> lane() { return bench.geometry().expressionLaneArea().toFloat(); }

    /** The selected curves over the lane. */
    int curvesInView()
    {
        const auto geo = bench.geometry();
        return (int) std::count_if (notes.begin(), notes.end(), [&] (const model::NoteData& n) {
            return geo.beatToX (n.endBeat()) >= lane().getX() && geo.beatToX (n.startBeat) <= lane().getRight();
        });
    }

    /** Each selected curve drawn over `frame` as the lane draws one on its own: its area, its
        line and its two edge lines, faint. */
    void drawOneByOne (juce::Image& frame)
    {
        juce::Graphics g (frame);
        const auto geo = bench.geometry();
        const auto E = lane();
        g.reduceClipRegion (E.toNearestInt());
        const auto colour = pianoroll::lanepaint::curveColour (1);
        for (const auto& note : notes)
        {
            const float x0 = geo.beatToX (note.startBeat), x1 = geo.beatToX (note.endBeat());
            if (x1 < E.getX() || x0 > E.getRight())
                continue;
            const float a = juce::jmax (x0, E.getX() - 2.0f), b = juce::jmin (x1, E.getRight() + 2.0f);
            const int n = juce::jmax (2, (int) ((b - a) / 2.0f));
            juce::Path curve, area;
            area.startNewSubPath (a, E.getBottom());
            for (int i = 0; i <= n; ++i)
            {
                const float x = a + (b - a) * (float) i / (float) n;
                const float y = pianoroll::expressionValueToY (note.expressionAt (0, geo.xToBeat (x)), E);
                i == 0 ? curve.startNewSubPath (x, y) : curve.lineTo (x, y);
                area.lineTo (x, y);
            }
            area.lineTo (b, E.getBottom());
            area.closeSubPath();
            g.setColour (colour.withAlpha (0.12f * 0.4f));
            g.fillPath (area);
            g.setColour (colour.withAlpha (0.8f * 0.4f));
            g.strokePath (curve, juce::PathStrokeType (1.5f));
            g.setColour (colour.withAlpha (0.3f * 0.4f));
            g.fillRect ((float) (int) x0, E.getY(), 1.0f, E.getHeight());
            g.fillRect ((float) (int) x1, E.getY(), 1.0f, E.getHeight());
        }
    }

    glimmerkey::test::RollPaintBench bench { 1000, 700 };
    pianoroll::LanesState lanes;
    std::vector<model::NoteData> notes;
    juce::Image image { juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType() };
};

/** For each 4 x 4 block of `area`, the largest difference of a channel's mean over the block
    between two frames, sorted. */
std::vector<int> blockDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    constexpr int block = 4;
    std::vector<int> out;
    for (int y = area.getY(); y + block <= area.getBottom(); y += block)
        for (int x = area.getX(); x + block <= area.getRight(); x += block)
        {
            int sums[3] = { 0, 0, 0 };
            for (int dy = 0; dy < block; ++dy)
                for (int dx = 0; dx < block; ++dx)
                {
                    const auto p = a.getPixelAt (x + dx, y + dy), q = b.getPixelAt (x + dx, y + dy);
                    sums[0] += p.getRed() - q.getRed();
                    sums[1] += p.getGreen() - q.getGreen();
                    sums[2] += p.getBlue() - q.getBlue();
                }
            out.push_back (std::max ({ std::abs (sums[0]), std::abs (sums[1]), std::abs (sums[2]) }) / (block * block));
        }
    std::sort (out.begin(), out.end());
    return out;
}
} // namespace

TEST (CrowdedCurveLanes, ACrowdFillsNoPathPerCurveAndLooksAsTheCurvesDrawnOneByOne)
{
    // 500 overlapping curves 0.08 beats apart: a few hundred in view, a dozen or more
    // over every pixel column.
    PressureLane crowd (500, 0.08);
    crowd.select (false);
    crowd.paint();
    auto oneByOne = crowd.image.createCopy();
    crowd.drawOneByOne (oneByOne);
    crowd.select (true);
    crowd.paint();
    ASSERT_GT ((float) crowd.curvesInView(), crowd.lane().getWidth() / 4.0f) << "the lane is not crowded";

    const auto colour = pianoroll::lanepaint::curveColour (1);
    for (const float alpha : { 0.12f * 0.4f, 0.8f * 0.4f })
    {
        SCOPED_TRACE (alpha);
        glimmerkey::test::FillWatcher watcher (crowd.image, colour.withAlpha (alpha));
        crowd.paint (&watcher);
        EXPECT_LE ((int) watcher.fills.size(), 4) << "each curve of the crowd filled a path of its own";
    }
    crowd.paint();
    glimmerkey::test::writeReviewPicture (crowd.image, "crowded-pressure-lane.png");
    glimmerkey::test::writeReviewPicture (oneByOne, "crowded-pressure-lane-one-by-one.png");

    // The stacked areas, lines and edges land in the same pixels at nearly the same shade: only
    // the curves' anti-aliased rims differ.
    // A crowd's lines a pixel apart blend into bands either way, and its anti-aliased rims land a
    // row off here and there: compared as the eye sees a crowd, 4 x 4 pixels at a time, the
    // stacked areas, lines and edges come out at the same shades.
    const auto diff = blockDifferences (crowd.image, oneByOne, crowd.lane().toNearestInt());
    ASSERT_FALSE (diff.empty());
    double mean = 0.0;
    for (const int d : diff)
        mean += d;
    mean /= (double) diff.size();
    EXPECT_LT (mean, 4.0) << "the crowd's shades are off";
    EXPECT_LE (diff[diff.size() * 99 / 100], 16) << "the crowd's curves land elsewhere";
    EXPECT_LE (diff.back(), 40);
    RecordProperty ("meanBlockDifference", juce::String (mean, 2).toStdString());
    RecordProperty ("percentile99", diff[diff.size() * 99 / 100]);
    RecordProperty ("largest", diff.back());

    // The primary note's curve and points are drawn on their own, over the crowd.
    const auto& primary = crowd.notes[(std::size_t) 40];
    crowd.bench.state.selection.primaryId = primary.id;
    crowd.paint();
    const auto geo = crowd.bench.geometry();
    const auto& p = primary.pressurePoints[1];
    const auto at = crowd.image.getPixelAt ((int) geo.beatToX (primary.startBeat + p.time * primary.lengthBeats),
                                            (int) pianoroll::expressionValueToY (p.value, crowd.lane()));
    EXPECT_LT (std::abs (at.getRed() - colour.getRed()) + std::abs (at.getGreen() - colour.getGreen())
                   + std::abs (at.getBlue() - colour.getBlue()),
               40)
        << "the primary note's point is not shown";
    glimmerkey::test::writeReviewPicture (crowd.image, "crowded-pressure-lane-with-primary.png");

    // A few curves are no crowd: each is drawn on its own, as it always was.
    PressureLane few (8, 1.25);
    few.select (true);
    few.bench.state.selection.primaryId = few.notes[(std::size_t) 2].id;
    glimmerkey::test::FillWatcher areas (few.image, colour.withAlpha (0.12f * 0.4f));
    few.paint (&areas);
    EXPECT_EQ ((int) areas.fills.size(), few.curvesInView() - 1) << "the other selected curves' areas";
    few.paint();
    glimmerkey::test::writeReviewPicture (few.image, "pressure-lane.png");
}

TEST (CrowdedCurveLanes, ACrowdOfLongCurvesCostsWhatTheColumnsHoldAndStillShowsEveryCurvesRange)
{
    // 1,000 curves of 60 beats at 4 px a beat: each across 240 of the lane's columns, hundreds
    // over most of them. Drawn curve by curve across every column they cross, the frame's
    // additions followed the curves' widths; a column's picture stops changing long before that,
    // and the frame adds no more to a column than it stacks, however wide the curves.
    PressureLane crowd (1000, 0.1, 60.0, 4.0f);
    crowd.select (true);
    crowd.paint();
    const auto added = crowd.lanes.curveColumns.columnsAdded();
    RecordProperty ("columnsAdded", (int) added);
    EXPECT_LE (added, (std::size_t) crowd.lane().getWidth() * (std::size_t) pianoroll::CurveCrowdColumns::curvesPerColumn)
        << "the frame added each curve across every column it crosses";

    // One curve late in the crowd peaks above all the others, over columns already holding many
    // curves: its peak still shows, as the top of those columns' range of values.
    auto& outlier = crowd.notes[(std::size_t) 700];
    outlier.pressurePoints = { { 0.0, 0.3 }, { 0.5, 0.97 }, { 1.0, 0.3 } };
    crowd.bench.sequence.replaceNotes ({ outlier });
    crowd.bench.sync.syncNotes();
    crowd.bench.state.selection.notes.erase (outlier.id);
    crowd.paint();
    const auto without = crowd.image.createCopy();
    crowd.bench.state.selection.notes.insert (outlier.id);
    crowd.paint();
    glimmerkey::test::writeReviewPicture (crowd.image, "crowded-long-pressure-curves.png");
    const auto geo = crowd.bench.geometry();
    const int x = (int) geo.beatToX (outlier.startBeat + 0.5 * outlier.lengthBeats);
    const int y = (int) pianoroll::expressionValueToY (0.97, crowd.lane());
    const auto before = without.getPixelAt (x, y), after = crowd.image.getPixelAt (x, y);
    EXPECT_GT (std::abs (after.getRed() - before.getRed()) + std::abs (after.getGreen() - before.getGreen())
                   + std::abs (after.getBlue() - before.getBlue()),
               30)
        << "the late curve's peak is not shown over the crowd";
}
