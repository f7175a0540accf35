#include "pianoroll/lanes/GridLanePainter.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/CurveTurns.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/core/RollPaintContext.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
/** The panel's tab showing the same curve, for its colour: 1 pressure, 2 slide, 3 pan. */
int panelTabOfKind (int kind) noexcept
{
    return kind + 1;
}

/** A crowd: more faded spans than one for every this many of the grid's pixels. Below it the
    spans are filled one by one, as few as that cost a few milliseconds; past it the counts'
    picture costs less, and no more however wide the notes are. */
constexpr int crowdPixelsPerSpan = 16;
/** A crowd's column stacks this many curves for each of the roll's rows it shows (however few
    rows, at least the expression panel's 128), and no more: enough that a few hundred long notes
    over a column are drawn as their spans one by one draw them, few enough that a frame's runs
    follow the grid's columns and rows instead of the notes. The curves past them are spread,
    where so many lie over a column that its busy rows are a haze of them either way. */
constexpr float curvesPerRow = 16.0f;
constexpr int fewestCurvesPerColumn = 128;
/** A stretch of a curve across fewer columns than this is followed column by column. */
constexpr int shortStretch = 16;
/** A bent stretch followed as at most this many straight pieces. */
constexpr int chordsPerBend = 32;

/** The primary note's lane: its curve added to `curve` (sampled about every 2 px of what is
    visible) and where its visible points lie added to `dots`. */
void addPrimaryLane (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band,
                     juce::Path& curve, std::vector<juce::Point<float>>& dots)
{
    const auto& geo = c.geometry;
    const auto& points = note.expressionCurve (kind);
    if (points.empty())
        return;
    const float base = gridlanes::baselineY (geo, note);
    const float height = 5.0f * geo.rowHeight();
    const auto grid = geo.noteGridArea();
    const float a = juce::jmax (band.getX(), grid.getX() - 2.0f), b = juce::jmin (band.getRight(), grid.getRight() + 2.0f);
    if (b - a < 1.0f)
        return;
    const int n = juce::jlimit (2, 2048, (int) ((b - a) / 2.0f));
    for (int i = 0; i <= n; ++i)
    {
        const float x = a + (b - a) * (float) i / (float) n;
        const float y = base - (float) note.expressionAt (kind, geo.xToBeat (x)) * height;
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = gridlanes::pointPosition (geo, note, kind, i);
        if (at.x >= a - 4.0f && at.x <= b + 4.0f)
            dots.push_back (at);
    }
}

/** The pixel columns a faded lane's curve is drawn across, [from, to). */
struct Columns
{
    int from = 0, to = 0;
    int count() const noexcept { return juce::jmax (0, to - from); }
};

Columns fadedColumns (const RollPaintContext& c, juce::Rectangle<float> band) noexcept
{
    const auto grid = c.geometry.noteGridArea();
    return { (int) std::floor (juce::jmax (band.getX(), grid.getX())), (int) std::ceil (juce::jmin (band.getRight(), grid.getRight())) };
}

/** A faded lane's span across column x from y `p` at its left edge to `q` at its right: the rows
    it crosses, about 1 px thick. */
juce::Rectangle<int> spanAt (int x, float p, float q) noexcept
{
    const float top = juce::jmin (p, q) - 0.5f, bottom = juce::jmax (p, q) + 0.5f;
    return { x, (int) std::lround (top), 1, juce::jmax (1, (int) std::lround (bottom - top)) };
}

void addVisibleDots (const RollPaintContext& c, const model::NoteData& note, int kind, float base, Columns columns,
                     std::vector<juce::Point<float>>& dots)
{
    const auto& points = note.expressionCurve (kind);
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = gridlanes::pointPosition (c.geometry, note, kind, i, base);
        if (at.x >= (float) columns.from - 4.0f && at.x <= (float) columns.to + 4.0f)
            dots.push_back (at);
    }
}

/** A faded lane's curve as the rows it crosses in each pixel column, about 1 px thick: hundreds of
    notes' curves overlap in the grid, and one stroked path through all of them costs the renderer
    tens of milliseconds where these spans cost a few. */
void addFadedColumns (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band, float base,
                      juce::RectangleList<int>& spans, std::vector<juce::Point<float>>& dots)
{
    const auto& geo = c.geometry;
    if (note.expressionCurve (kind).empty())
        return;
    const float height = 5.0f * geo.rowHeight();
    const auto columns = fadedColumns (c, band);
    if (columns.count() <= 0)
        return;
    const auto yAt = [&] (float x) { return base - (float) note.expressionAt (kind, geo.xToBeat (x)) * height; };
    float previous = yAt ((float) columns.from);
    for (int x = columns.from; x < columns.to; ++x)
    {
        const float next = yAt ((float) x + 1.0f);
        spans.addWithoutMerging (spanAt (x, previous, next));
        previous = next;
    }
    addVisibleDots (c, note, kind, base, columns, dots);
}

/** A spread piece climbs or falls about this many pixels, in at most this many steps: a long
    steep stretch keeps its slope's outline instead of filling the whole box it spans. */
constexpr float spreadStepRows = 8.0f;
constexpr int mostSpreadSteps = 4;

/** A piece of a curve from (xa, ya) to (xb, yb), whole columns xa < xb, over columns with no room
    left: its line spread over the rows it climbs or falls across them, a few steps of them, each
    as much of a layer as the spans one by one would cover of it. */
void addSpreadPiece (GridLaneStacks& crowd, int xa, float ya, int xb, float yb)
{
    if (xb <= xa || ! std::isfinite (ya) || ! std::isfinite (yb))
        return;
    const int steps = juce::jlimit (1, juce::jmin (mostSpreadSteps, xb - xa), (int) std::ceil (std::abs (yb - ya) / spreadStepRows));
    int from = xa;
    float y = ya;
    for (int k = 1; k <= steps; ++k)
    {
        const int to = k == steps ? xb : xa + (int) ((std::int64_t) (xb - xa) * k / steps);
        const float yTo = k == steps ? yb : ya + (yb - ya) * (float) (to - xa) / (float) (xb - xa);
        if (to > from)
            crowd.addSpreadCurve (spanAt (from, y, yTo).withWidth (to - from), (float) (to - from) + std::abs (yTo - y));
        from = to;
        y = yTo;
    }
}

/** The spans of a straight stretch from (xa, ya) to (xb, yb), whole columns xa < xb, as one
    rectangle for each run of columns whose spans cross the same rows: as many as the rows the
    stretch climbs or falls, however many columns it spans. Only the columns with room take
    them; over those without, the stretch is spread as a piece. */
void addStraightRuns (GridLaneStacks& crowd, int xa, float ya, int xb, float yb)
{
    const float slope = (yb - ya) / (float) (xb - xa);
    const auto yAt = [&] (int x) { return x >= xb ? yb : ya + slope * (float) (x - xa); };
    const auto spanOf = [&] (int x) { return spanAt (x, yAt (x), yAt (x + 1)); };
    for (int x = xa; x < xb;)
    {
        if (const int open = juce::jmin (xb, crowd.nextColumnWithRoom (x)); open > x)
        {
            addSpreadPiece (crowd, x, yAt (x), open, yAt (open));
            x = open;
            continue;
        }
        const auto run = spanOf (x);
        // Where the stretch has moved a row on: the first column whose span's top differs,
        // found from the slope and checked against the spans either side of it.
        int next = xb;
        if (slope != 0.0f)
        {
            const float row = slope > 0.0f ? (float) run.getY() + 1.0f : (float) run.getY();
            const float reach = (float) xa + (row - ya) / slope;
            next = std::isfinite (reach) ? (int) juce::jlimit ((float) x + 1.0f, (float) xb, slope > 0.0f ? std::ceil (reach) : std::floor (reach))
                                         : x + 1;
            while (next > x + 1 && spanOf (next - 1).getY() != run.getY())
                --next;
            while (next < xb && spanOf (next).getY() == run.getY())
                ++next;
        }
        int end = x;
        while (end < next && crowd.takeColumn (end))
            ++end;
        crowd.addCurve (run.withWidth (end - x));
        x = end;
    }
}

/** A faded lane's curve over a crowd: the same spans, counted into the crowd's pixels, a column
    at a time only near the curve's points and as runs of columns along its straight stretches
    (a bent one as a few straight pieces), so a curve costs what its points and its band's
    height do, however wide the note; where its columns have no room left, as a few pieces. */
void addFadedRuns (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band, float base,
                   GridLaneStacks& crowd, std::vector<juce::Point<float>>& dots)
{
    const auto& geo = c.geometry;
    if (note.expressionCurve (kind).empty())
        return;
    const float height = 5.0f * geo.rowHeight();
    const auto columns = fadedColumns (c, band);
    if (columns.count() <= 0)
        return;
    const float x0 = geo.beatToX (note.startBeat), width = geo.pixelsPerBeat() * (float) note.lengthBeats;
    const auto yAt = [&] (int x) { return base - (float) note.expressionAt (kind, geo.xToBeat ((float) x)) * height; };
    const auto timeAt = [&] (float x) { return width > 0.0f ? (double) ((x - x0) / width) : 0.0; };
    float previous = yAt (columns.from);
    for (int x = columns.from; x < columns.to;)
    {
        // The whole columns before the curve's next turn lie on one stretch of it.
        const double turn = width > 0.0f ? curveturns::nextTurn (note, kind, timeAt ((float) x), 2.0) : 2.0;
        const double turnX = (double) x0 + (double) width * turn;
        const int end = turnX >= (double) columns.to ? columns.to : juce::jmax (x, (int) std::floor (turnX));
        if (end - x < shortStretch)
        {
            // Near a turn, column by column where there is room; the full columns up to the
            // next with room (or the stretch's end) as one piece.
            if (const int open = juce::jmin (juce::jmax (end, x + 1), crowd.nextColumnWithRoom (x)); open > x)
            {
                const float next = yAt (open);
                addSpreadPiece (crowd, x, previous, open, next);
                previous = next;
                x = open;
                continue;
            }
            const float next = yAt (x + 1);
            crowd.takeColumn (x);
            crowd.addCurve (spanAt (x, previous, next));
            previous = next;
            ++x;
            continue;
        }
        const float last = yAt (end);
        // A bent stretch keeps its pieces below even over full columns (they are spread there),
        // so a bump's peak still shows in the haze.
        const bool straight = curveturns::straightAt (note, kind, timeAt (0.5f * (float) (x + end)));
        if (straight && crowd.nextColumnWithRoom (x) >= end)
            addSpreadPiece (crowd, x, previous, end, last); // every column full: the stretch as one piece
        else if (straight)
            addStraightRuns (crowd, x, previous, end, last);
        else
        {
            const int pieces = juce::jlimit (1, chordsPerBend, (end - x) / 2);
            int from = x;
            float y = previous;
            for (int k = 1; k <= pieces; ++k)
            {
                const int to = k == pieces ? end : x + (int) ((std::int64_t) (end - x) * k / pieces);
                const float yTo = k == pieces ? last : yAt (to);
                if (to > from)
                    addStraightRuns (crowd, from, y, to, yTo);
                from = to;
                y = yTo;
            }
        }
        previous = last;
        x = end;
    }
    addVisibleDots (c, note, kind, base, columns, dots);
}

juce::Rectangle<int> baselineOf (juce::Rectangle<float> band, float base) noexcept
{
    return { (int) band.getX(), (int) base, juce::jmax (1, (int) band.getWidth()), 1 };
}
} // namespace

juce::Rectangle<int> drawGridLanes (const RollPaintContext& c, GridLaneFrame& frame)
{
    const int kind = gridlanes::curveKindOfLane (c.state.tool.expressionLaneInEdit);
    if (kind < 0)
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto grid = geo.noteGridArea();
    const auto colour = lanepaint::curveColour (panelTabOfKind (kind));
    const int primaryId = c.state.selection.primaryId;
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (grid.getSmallestIntegerContainer());

    // The other notes' lanes, faded: their curves as pixel spans, their points stamped from one
    // small image.
    const auto stamp = [] (std::optional<lanepaint::DotStamp>& kept, float radius, juce::Colour fill, juce::Colour ring) -> const lanepaint::DotStamp& {
        if (! kept.has_value() || ! kept->looksLike (radius, fill, ring, 1.0f))
            kept.emplace (radius, fill, ring, 1.0f);
        return *kept;
    };
    const auto& fadedDot = stamp (frame.fadedDot, 2.5f, colour.withAlpha (0.4f), juce::Colours::white.withAlpha (0.34f));
    frame.faded.clear();
    frame.dots.clear();
    juce::Rectangle<float> drawn;
    const model::NoteData* primary = nullptr;
    std::int64_t spans = 0;
    for (const auto& note : c.notes)
    {
        if (note.ghosted)
            continue;
        // Across the grid's columns first: that costs no search of the note's pitch points.
        const float x0 = geo.beatToX (note.startBeat), x1 = x0 + geo.pixelsPerBeat() * (float) note.lengthBeats;
        if (x1 < grid.getX() || x0 > grid.getRight())
            continue;
        const float baseline = gridlanes::baselineY (geo, note);
        const auto band = gridlanes::band (geo, note, baseline);
        if (! band.intersects (grid))
            continue;
        drawn = drawn.isEmpty() ? band : drawn.getUnion (band);
        if (note.id == primaryId)
        {
            primary = &note; // on top of the others
            continue;
        }
        frame.faded.push_back ({ &note, band, baseline });
        spans += fadedColumns (c, band).count();
    }
    const auto gridPixels = (std::int64_t) grid.getWidth() * (std::int64_t) grid.getHeight();
    if (spans * crowdPixelsPerSpan <= gridPixels)
    {
        frame.baselines.clear();
        frame.spans.clear();
        for (const auto& f : frame.faded)
        {
            frame.baselines.addWithoutMerging (baselineOf (f.band, f.baseline));
            addFadedColumns (c, *f.note, kind, f.band, f.baseline, frame.spans, frame.dots);
        }
        g.setColour (colour.withAlpha (0.12f));
        g.fillRectList (frame.baselines);
        g.setColour (colour.withAlpha (0.36f));
        g.fillRectList (frame.spans);
    }
    else
    {
        // A crowd: the same spans and baselines counted per pixel, each pixel shaded as that
        // many of them stacked.
        const float rows = geo.rowHeight() > 0.0f ? grid.getHeight() / geo.rowHeight() : 0.0f;
        frame.crowd.reset (grid.getSmallestIntegerContainer(),
                           juce::jmax (fewestCurvesPerColumn, (int) std::ceil (juce::jmin (1.0e6f, curvesPerRow * rows))));
        for (const auto& f : frame.faded)
        {
            frame.crowd.addBaseline (baselineOf (f.band, f.baseline));
            addFadedRuns (c, *f.note, kind, f.band, f.baseline, frame.crowd, frame.dots);
        }
        frame.crowd.draw (g, colour.withAlpha (0.12f), colour.withAlpha (0.36f));
    }
    for (const auto& p : frame.dots)
        fadedDot.draw (g, p);
    if (primary != nullptr)
    {
        const auto band = gridlanes::band (geo, *primary);
        const float base = gridlanes::baselineY (geo, *primary);
        const float top = base - 5.0f * geo.rowHeight();
        g.setColour (colour.withAlpha (0.07f));
        g.fillRect (band.withBottom (base));
        g.setColour (colour.withAlpha (0.35f));
        g.fillRect (band.getX(), (float) (int) top, band.getWidth(), 1.0f);
        g.setColour (colour.withAlpha (0.3f));
        g.fillRect (band.getX(), (float) (int) base, band.getWidth(), 1.0f);
        auto& curve = frame.primaryCurve;
        curve.clear();
        frame.primaryDots.clear();
        addPrimaryLane (c, *primary, kind, band, curve, frame.primaryDots);
        g.setColour (colour.withAlpha (0.9f));
        g.strokePath (curve, juce::PathStrokeType (1.75f));
        const auto& dot = stamp (frame.primaryDot, 3.5f, colour, juce::Colours::white.withAlpha (0.85f));
        for (const auto& p : frame.primaryDots)
            dot.draw (g, p);
    }
    return drawn.getIntersection (grid).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
