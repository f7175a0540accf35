/*
 * Counts overlapping translucent rectangles per pixel with a two-dimensional difference table,
 * then turns the counts into one picture and puts it on screen. A frame runs in order: reset sets
 * the grid and empties the tables, the add calls write corner steps and widen touched, and draw
 * sums the steps and looks each count up in the colour tables. touched bounds the current frame's
 * steps, while composed remembers which pixels the picture still holds, so both clears stay
 * limited to used areas. Tables, picture and spans work in coordinates local to the grid; its
 * position is added back when the picture is placed.
 */
#include "pianoroll/lanes/GridLaneStacks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
// The renderer's own 8-bit blend, repeated over a transparent pixel: one layer is exactly the
// colour a fill blends in, and a deep stack settles where the fills' rounding settles it.
void GridLaneStacks::StackTable::fill (juce::Colour layer) noexcept
{
    // Slot 1 stays transparent until the table is built for a visible colour, so a new table whose
    // default colour happens to match is still filled.
    if (layer == colour && pixels[1].getAlpha() != 0)
        return;
    colour = layer;
    const auto source = layer.getPixelARGB();
    juce::PixelARGB pixel (0, 0, 0, 0);
    for (auto& p : pixels)
    {
        // Stored before the blend, so slot 0 stays transparent and slot n holds n layers.
        p = pixel;
        pixel.blend (source);
    }
}

void GridLaneStacks::reset (juce::Rectangle<int> grid, int curvesPerColumn)
{
    grid = grid.withWidth (juce::jmax (0, grid.getWidth())).withHeight (juce::jmax (0, grid.getHeight()));
    if (grid.getWidth() != area.getWidth() || grid.getHeight() != area.getHeight())
    {
        area = grid;
        const auto cells = (std::size_t) (area.getWidth() + 1) * (std::size_t) (area.getHeight() + 1);
        baselineSteps.assign (cells, 0);
        curveSteps.assign (cells, 0);
        baselineColumns.assign ((std::size_t) area.getWidth() + 1, 0);
        curveColumns.assign ((std::size_t) area.getWidth() + 1, 0);
        picture = area.isEmpty() ? juce::Image() : juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        spans.begin.assign ((std::size_t) area.getHeight(), 0);
        spans.end.assign ((std::size_t) area.getHeight(), 0);
        composed = {};
    }
    else
    {
        // Same size, so the storage is kept and only the last frame's cells need zeroing. This
        // must come before touched is emptied below. composed is left alone, because the picture
        // holds those pixels until draw wipes them.
        clearSteps (touched);
        area = grid;
    }
    room.reset ((std::size_t) area.getWidth(), juce::jmax (1, curvesPerColumn));
    touched = {};
    added = 0;
}

int GridLaneStacks::nextColumnWithRoom (int x) noexcept
{
    // No column outside the grid has room: a walk past its right edge is over at once.
    const int column = juce::jmax (0, x - area.getX());
    if (column >= area.getWidth())
        return std::numeric_limits<int>::max();
    const int found = room.find (column);
    return found >= area.getWidth() ? std::numeric_limits<int>::max() : area.getX() + found;
}

bool GridLaneStacks::takeColumn (int x) noexcept
{
    const int column = x - area.getX();
    return column >= 0 && column < area.getWidth() && room.take (column);
}

void GridLaneStacks::addSpreadCurve (juce::Rectangle<int> r, float covered) noexcept
{
    const float pixels = (float) r.getWidth() * (float) r.getHeight();
    if (! (pixels > 0.0f) || ! std::isfinite (covered))
        return;
    // A fixed-point share: 25 covered pixels of a 10 by 20 piece give 0.125 x 256 = 32, so four
    // such pieces over a pixel reach 128, which draw rounds up to one layer. The lower limit gives
    // 3, so no piece rounds away to nothing here.
    const auto share = (std::int32_t) std::lround (juce::jlimit (0.01f, 1.0f, covered / pixels) * (float) layer);
    add (curveSteps, r, share);
}

void GridLaneStacks::clearSteps (juce::Rectangle<int> local) noexcept
{
    if (local.isEmpty())
        return;
    // The inclusive bottom and the extra column take in the closing steps, which add writes one
    // past the last pixel.
    for (int y = local.getY(); y <= local.getBottom(); ++y)
    {
        std::fill_n (baselineSteps.begin() + (std::ptrdiff_t) at (local.getX(), y), local.getWidth() + 1, 0);
        std::fill_n (curveSteps.begin() + (std::ptrdiff_t) at (local.getX(), y), local.getWidth() + 1, 0);
    }
}

void GridLaneStacks::add (std::vector<std::int32_t>& steps, juce::Rectangle<int> r, std::int32_t weight) noexcept
{
    // Counted before clipping, so a rectangle wholly outside the grid counts too.
    ++added;
    const auto local = r.translated (-area.getX(), -area.getY()).getIntersection ({ area.getWidth(), area.getHeight() });
    if (local.isEmpty())
        return;
    touched = touched.isEmpty() ? local : touched.getUnion (local);
    // For weight 256 over columns 2 to 4, the top row gets +256 at 2 and -256 at 5: the running
    // sum is 256 at 2, 3 and 4, then 0. The bottom pair cancels both from the row below on.
    steps[at (local.getX(), local.getY())] += weight;
    steps[at (local.getRight(), local.getY())] -= weight;
    steps[at (local.getX(), local.getBottom())] -= weight;
    steps[at (local.getRight(), local.getBottom())] += weight;
}

void GridLaneStacks::draw (juce::Graphics& g, juce::Colour baseline, juce::Colour curve)
{
    if (! picture.isValid())
        return;
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        // What the last frame left outside this one's pixels is cleared, so the picture holds
        // only this frame's however it is drawn.
        for (int y = composed.getY(); y < composed.getBottom(); ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            std::fill (row + composed.getX(), row + composed.getRight(), juce::PixelARGB (0, 0, 0, 0));
            spans.begin[(std::size_t) y] = spans.end[(std::size_t) y] = 0;
        }
        composed = touched;
        if (touched.isEmpty())
            return;
        baselineStack.fill (baseline);
        curveStack.fill (curve);
        // No step lies above or left of touched, so the sums can start from zero at its corner.
        const int x0 = touched.getX(), x1 = touched.getRight();
        std::fill (baselineColumns.begin() + x0, baselineColumns.begin() + x1, 0);
        std::fill (curveColumns.begin() + x0, curveColumns.begin() + x1, 0);
        for (int y = touched.getY(); y < touched.getBottom(); ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            const std::int32_t* bSteps = baselineSteps.data() + at (0, y);
            const std::int32_t* cSteps = curveSteps.data() + at (0, y);
            std::int32_t b = 0, c = 0;
            int first = x1, last = x0;
            for (int x = x0; x < x1; ++x)
            {
                // Sums down the column, then along the row. Both must advance at blank pixels too,
                // so the skip comes after them.
                b += (baselineColumns[(std::size_t) x] += bSteps[x]);
                c += (curveColumns[(std::size_t) x] += cSteps[x]);
                // A pixel under spread pieces only shows the layers they add up to, rounded.
                const std::int32_t curves = (c + layer / 2) / layer;
                if (b <= 0 && curves <= 0)
                    continue;
                // The curves' layers go over the baselines', as their fills did.
                auto p = baselineStack.pixels[(std::size_t) juce::jlimit (0, stackLimit, b)];
                if (curves > 0)
                    p.blend (curveStack.pixels[(std::size_t) juce::jmin (stackLimit, curves)]);
                row[x] = p;
                first = juce::jmin (first, x);
                last = x + 1;
            }
            // Half-open range of the shaded pixels in this row; 0 to 0 marks a blank one.
            spans.begin[(std::size_t) y] = first < last ? first : 0;
            spans.end[(std::size_t) y] = first < last ? last : 0;
        }
    }
    g.setOpacity (1.0f);
    const auto placement = juce::AffineTransform::translation ((float) area.getX(), (float) area.getY());
    if (! blitPictureSpans (g, picture, spans, placement))
        g.drawImageTransformed (picture, placement);
}
} // namespace glimmerkey::pianoroll
