#include "pianoroll/paint/NarrowBodyRaster.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
/** A run of boxes of one colour shorter than this is laid box by box: summing it costs a pass
    over the pixels it spans, which a few boxes do not repay. */
constexpr std::size_t summedRun = 64;

/** log (1 - a): what a layer covering a share `a` of a pixel leaves of what lies under it, as a
    sum. A layer that covers the whole pixel leaves a thousandth, which an 8-bit pixel does not
    tell from nothing. */
float keptOf (float a) noexcept
{
    return std::log (1.0f - juce::jlimit (0.0f, 0.999f, a));
}
} // namespace

void NarrowBodyRaster::clearDirty() noexcept
{
    const auto from = dirty - area.getPosition();
    for (int y = from.getY(); y < from.getBottom(); ++y)
        std::memset (pixels + (std::size_t) y * (std::size_t) lineStride + (std::size_t) from.getX() * 4, 0,
                     (std::size_t) from.getWidth() * 4);
    dirty = {};
}

void NarrowBodyRaster::begin (const juce::Graphics& g)
{
    // A frame cut short (a paint that threw) leaves its boxes: none of them may show in this one.
    if (! dirty.isEmpty() && pixels != nullptr)
        clearDirty();
    boxes.clear();
    taking = false;
    dirty = {};
    area = g.getClipBounds();
    if (area.isEmpty() || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
        return;
    if (! picture.isValid() || picture.getWidth() < area.getWidth() || picture.getHeight() < area.getHeight())
    {
        // Grown only: a resize or a wider clip makes it once, and every frame after reuses it.
        picture = juce::Image (juce::Image::ARGB, juce::jmax (area.getWidth(), picture.isValid() ? picture.getWidth() : 0),
                               juce::jmax (area.getHeight(), picture.isValid() ? picture.getHeight() : 0), true,
                               juce::SoftwareImageType());
    }
    const juce::Image::BitmapData bitmap (picture, juce::Image::BitmapData::readWrite);
    pixels = bitmap.data;
    lineStride = bitmap.lineStride;
    taking = pixels != nullptr && bitmap.pixelStride == 4;
}

bool NarrowBodyRaster::take (juce::Rectangle<float> box, juce::Colour colour)
{
    if (! taking || ! box.isFinite())
        return false;
    // Only what lies inside the clip can show (and a box far outside it would not fit an int).
    const auto inside = box.getIntersection (area.toFloat());
    if (inside.isEmpty() || colour.getAlpha() == 0)
        return true;
    boxes.push_back ({ inside, colour });
    const auto laid = inside.getSmallestIntegerContainer();
    dirty = dirty.isEmpty() ? laid : dirty.getUnion (laid);
    return true;
}

juce::PixelARGB* NarrowBodyRaster::pixelAt (int x, int y) const noexcept
{
    return reinterpret_cast<juce::PixelARGB*> (pixels + (std::size_t) (y - area.getY()) * (std::size_t) lineStride) + (x - area.getX());
}

void NarrowBodyRaster::layOver (const Box& box) noexcept
{
    const auto& b = box.area;
    const auto pixel = box.colour.getPixelARGB();
    for (int y = (int) std::floor (b.getY()); y < (int) std::ceil (b.getBottom()); ++y)
    {
        const float rowShare = juce::jmin (b.getBottom(), (float) (y + 1)) - juce::jmax (b.getY(), (float) y);
        for (int x = (int) std::floor (b.getX()); x < (int) std::ceil (b.getRight()); ++x)
        {
            const float share = rowShare * (juce::jmin (b.getRight(), (float) (x + 1)) - juce::jmax (b.getX(), (float) x));
            const auto cover = (juce::uint32) (255.0f * juce::jlimit (0.0f, 1.0f, share) + 0.5f);
            if (cover >= 255)
                pixelAt (x, y)->blend (pixel);
            else if (cover > 0)
                pixelAt (x, y)->blend (pixel, cover);
        }
    }
}

void NarrowBodyRaster::laySummed (std::size_t from, std::size_t to)
{
    // Layers of one colour, however many, leave on a pixel that colour, covering all but the
    // product of what each leaves of it: summed as logarithms, a box adds to the few pixels at its
    // ends and marks where its whole rows start and stop, and one pass down each column of the
    // run adds up the rest. The run costs its boxes and its pixels, not its boxes' pixels.
    juce::Rectangle<int> span;
    for (std::size_t i = from; i < to; ++i)
        span = span.isEmpty() ? boxes[i].area.getSmallestIntegerContainer() : span.getUnion (boxes[i].area.getSmallestIntegerContainer());
    span = span.getIntersection (area);
    if (span.isEmpty())
        return;
    const int rows = span.getHeight(), columns = span.getWidth();
    const std::size_t cells = (std::size_t) columns * (std::size_t) (rows + 1);
    if (sums.size() < cells)
        sums.resize (cells);
    if (ends.size() < cells)
        ends.resize (cells);
    std::fill (sums.begin(), sums.begin() + (std::ptrdiff_t) cells, 0.0f);
    std::fill (ends.begin(), ends.begin() + (std::ptrdiff_t) cells, 0.0f);
    const float alpha = boxes[from].colour.getFloatAlpha();
    for (std::size_t i = from; i < to; ++i)
    {
        const auto& b = boxes[i].area;
        const int top = (int) std::floor (b.getY()), bottom = (int) std::ceil (b.getBottom());
        const float topShare = juce::jmin (b.getBottom(), (float) (top + 1)) - b.getY();
        const float bottomShare = b.getBottom() - juce::jmax (b.getY(), (float) (bottom - 1));
        for (int x = (int) std::floor (b.getX()); x < (int) std::ceil (b.getRight()); ++x)
        {
            const float columnShare = alpha * (juce::jmin (b.getRight(), (float) (x + 1)) - juce::jmax (b.getX(), (float) x));
            auto* columnSums = sums.data() + (std::size_t) (x - span.getX()) * (std::size_t) (rows + 1) - span.getY();
            auto* columnEnds = ends.data() + (std::size_t) (x - span.getX()) * (std::size_t) (rows + 1) - span.getY();
            if (bottom - top == 1)
            {
                columnEnds[top] += keptOf (columnShare * (b.getBottom() - b.getY()));
                continue;
            }
            columnEnds[top] += keptOf (columnShare * topShare);
            columnEnds[bottom - 1] += keptOf (columnShare * bottomShare);
            if (bottom - 1 > top + 1)
            {
                const float whole = keptOf (columnShare);
                columnSums[top + 1] += whole;
                columnSums[bottom - 1] -= whole;
            }
        }
    }
    const auto colour = boxes[from].colour.withAlpha (1.0f).getPixelARGB();
    for (int x = 0; x < columns; ++x)
    {
        const auto* columnSums = sums.data() + (std::size_t) x * (std::size_t) (rows + 1);
        const auto* columnEnds = ends.data() + (std::size_t) x * (std::size_t) (rows + 1);
        float running = 0.0f;
        for (int y = 0; y < rows; ++y)
        {
            running += columnSums[y];
            const float kept = running + columnEnds[y];
            if (kept > -0.002f)
                continue;
            const auto cover = (juce::uint32) (255.0f * (1.0f - std::exp (kept)) + 0.5f);
            auto* dst = pixelAt (span.getX() + x, span.getY() + y);
            if (cover >= 255)
                dst->blend (colour);
            else if (cover > 0)
                dst->blend (colour, cover);
        }
    }
}

void NarrowBodyRaster::flush (juce::Graphics& g)
{
    if (boxes.empty())
        return;
    // Runs of one colour in the order they were taken, each laid over the ones before it.
    for (std::size_t from = 0; from < boxes.size();)
    {
        std::size_t to = from + 1;
        while (to < boxes.size() && boxes[to].colour == boxes[from].colour)
            ++to;
        if (to - from >= summedRun)
            laySummed (from, to);
        else
            for (std::size_t i = from; i < to; ++i)
                layOver (boxes[i]);
        from = to;
    }
    boxes.clear();
    const auto from = dirty - area.getPosition();
    // Drawn at full opacity whatever colour the last fill left set.
    g.setColour (juce::Colours::black);
    g.drawImage (picture, dirty.getX(), dirty.getY(), dirty.getWidth(), dirty.getHeight(), from.getX(), from.getY(),
                 from.getWidth(), from.getHeight());
    // Cleared where boxes were laid, so the next blit shows only its own.
    clearDirty();
}

void NarrowBodyRaster::end (juce::Graphics& g)
{
    flush (g);
    taking = false;
}
} // namespace glimmerkey::pianoroll
