/*
 * Keeps a drawn grid between paints in one of two pictures: an image of the whole roll that is
 * reused while its key stays the same, or a ring that wraps around and follows the scroll. The
 * scrolling overload of draw tries the ring first through drawWrapped and otherwise falls back to
 * the keyed image. Both render by calling paintLayers on a context set up so that roll pixels land
 * in the right place. The flags hasImageKey, hasPendingKey and ringValid say whether the
 * remembered keys and pixels may be used, so they have to change together with the pictures.
 */
#include "pianoroll/paint/GridImageCache.h"

#include "pianoroll/paint/PictureBlit.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Larger than any screen: a roll this big draws its grid directly instead of holding a huge image.
constexpr int maxCacheSide = 16384;

/** The format an opaque grid picture is kept in: the frame's own, so that it is copied row by
    row; RGB where the frame's is not known (JUCE converts an RGB picture at about half the cost of
    blending an ARGB one). */
juce::Image::PixelFormat opaqueFormatFor (juce::Graphics& g)
{
    const auto target = targetFormatOf (g);
    return target == juce::Image::ARGB ? juce::Image::ARGB : juce::Image::RGB;
}
} // namespace

GridImageCache::Outcome GridImageCache::draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size,
                                              float deviceScale, bool bypass, juce::Colour backdrop,
                                              const std::function<void (juce::Graphics&)>& paintLayers)
{
    // The first paint of a key goes direct and is remembered as pending, the second renders the
    // image, later ones copy it. Keys A, A, A, B, A give direct, rendered, blitted, direct,
    // blitted: B's direct paint leaves A's image in place.
    const bool opaque = backdrop.isOpaque();
    const auto format = opaque ? opaqueFormatFor (g) : juce::Image::ARGB;
    const auto paintAll = [&] (juce::Graphics& target, juce::Rectangle<int> area) {
        if (opaque)
        {
            target.setColour (backdrop);
            target.fillRect (area);
        }
        paintLayers (target);
    };
    // The finite test comes first because a NaN would pass through jlimit unchanged.
    const float s = juce::jlimit (1.0f, 4.0f, std::isfinite (deviceScale) ? deviceScale : 1.0f);
    // Rounded up so that the last partial pixel is covered: 801 px at a scale of 1.25 needs 1002,
    // not 1001.
    const int cw = juce::jmax (1, (int) std::ceil ((float) size.x * s));
    const int ch = juce::jmax (1, (int) std::ceil ((float) size.y * s));
    const auto drawDirect = [&] {
        // Bypassed paints are remembered too, so the first paint with the same key after a bypass
        // can already render the image.
        pendingKey = key;
        hasPendingKey = true;
        paintAll (g, { size.x, size.y });
        return Outcome::direct;
    };
    if (bypass)
        return drawDirect();

    const auto fits = [&] { return image.isValid() && image.getFormat() == format && image.getWidth() == cw && image.getHeight() == ch; };
    // The scale is compared as well as the size, since two close scales can round up to the same
    // number of pixels.
    if (hasImageKey && imageKey == key && imageScale == s && fits())
    {
        blit (g);
        return Outcome::blitted;
    }

    if (hasPendingKey && pendingKey == key && cw <= maxCacheSide && ch <= maxCacheSide)
    {
        // An image that fits is wiped instead of allocated anew. Without an opaque backdrop, old
        // pixels would shine through the new grid.
        if (fits())
            image.clear (image.getBounds());
        else
            image = juce::Image (format, cw, ch, true);
        if (image.isValid())
        {
            {
                // The inner scope ends this context, and with it the drawing into the image,
                // before blit reads the image.
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::scale (s));
                paintAll (ig, { size.x, size.y });
            }
            imageKey = key;
            hasImageKey = true;
            imageScale = s;
            imageOpaque = opaque;
            blit (g);
            return Outcome::rendered;
        }
        hasImageKey = false;
    }
    return drawDirect();
}

GridImageCache::Outcome GridImageCache::draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size, float deviceScale,
                                              bool bypass, juce::Colour backdrop,
                                              const std::function<void (juce::Graphics&)>& paintLayers, const Scrolling& scrolling)
{
    Outcome outcome = Outcome::direct;
    const bool onePixelScale = std::isfinite (deviceScale) && juce::jlimit (1.0f, 4.0f, deviceScale) == 1.0f;
    // drawWrapped returns false only before it has painted anything into g, so the fallback below
    // starts on an untouched frame.
    if (! bypass && onePixelScale && drawWrapped (g, size, backdrop, paintLayers, scrolling, outcome))
    {
        if (image.isValid()) // one picture of the grid is enough
        {
            image = {};
            hasImageKey = hasPendingKey = false;
        }
        return outcome;
    }
    // The ring was not updated in this paint. Its memory is kept, but its next use draws it in
    // full.
    ringValid = false;
    return draw (g, key, size, deviceScale, bypass, backdrop, paintLayers);
}

namespace
{
int wrapped (int v, int n) noexcept
{
    // The remainder of a negative number is negative in C++: -3 with n = 10 gives -3, moved up to
    // 7. Music pixels left of or above the origin need this.
    const int r = v % n;
    return r < 0 ? r + n : r;
}

/** Calls `piece` for each part of `world` that does not cross a multiple of the ring's size, with
    that part and where it lies in the ring. */
template <typename Piece>
void forEachRingPiece (juce::Rectangle<int> world, juce::Point<int> ringSize, Piece&& piece)
{
    // With a ring 100 wide, columns 250 to 350 split into 250 to 300 at ring column 50 and 300 to
    // 350 at ring column 0. Both ring sides must be above zero, or the remainder would divide by
    // zero.
    for (int y = world.getY(); y < world.getBottom();)
    {
        const int ry = wrapped (y, ringSize.y);
        const int h = juce::jmin (world.getBottom() - y, ringSize.y - ry);
        for (int x = world.getX(); x < world.getRight();)
        {
            const int rx = wrapped (x, ringSize.x);
            const int w = juce::jmin (world.getRight() - x, ringSize.x - rx);
            piece (juce::Rectangle<int> (x, y, w, h), juce::Point<int> (rx, ry));
            x += w;
        }
        y += h;
    }
}
} // namespace

void GridImageCache::drawIntoRing (juce::Rectangle<int> world, juce::Point<int> scroll, juce::Colour backdrop,
                                   const std::function<void (juce::Graphics&)>& paintLayers)
{
    forEachRingPiece (world, { ring.getWidth(), ring.getHeight() }, [&] (juce::Rectangle<int> part, juce::Point<int> at) {
        // A new context for each part, so that clips and origins do not add up. The clip is set
        // before the origin because it is given in the ring's own pixels.
        juce::Graphics ig (ring);
        ig.reduceClipRegion ({ at.x, at.y, part.getWidth(), part.getHeight() });
        // Roll pixel (x, y) of this paint is music pixel (x, y) + scroll.
        ig.setOrigin (at - part.getPosition() + scroll);
        ig.setColour (backdrop);
        // The ring is neither cleared when allocated nor between uses, so the backdrop has to
        // cover what an earlier view left here.
        ig.fillRect (part - scroll);
        paintLayers (ig);
    });
}

bool GridImageCache::drawWrapped (juce::Graphics& g, juce::Point<int> size, juce::Colour backdrop,
                                  const std::function<void (juce::Graphics&)>& paintLayers, const Scrolling& scrolling, Outcome& outcome)
{
    const auto area = scrolling.area.getIntersection ({ size.x, size.y });
    if (! scrolling.whole || ! backdrop.isOpaque() || area.isEmpty() || area.getWidth() > maxCacheSide || area.getHeight() > maxCacheSide)
        return false;
    const auto world = area + scrolling.scroll;
    const auto format = opaqueFormatFor (g);
    if (! ring.isValid() || ring.getFormat() != format || ring.getWidth() != area.getWidth() || ring.getHeight() != area.getHeight())
    {
        // Left uncleared, because the invalid flag makes the step below draw the whole ring.
        ring = juce::Image (format, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
        ringValid = false;
        if (! ring.isValid())
            return false;
    }
    outcome = Outcome::blitted;
    if (! ringValid || ringKey != scrolling.key || ! ringWorld.intersects (world))
    {
        drawIntoRing (world, scrolling.scroll, backdrop, paintLayers);
        outcome = Outcome::rendered;
    }
    else if (ringWorld != world)
    {
        // Only what the move uncovered: a band of columns, then a band of rows.
        const auto kept = ringWorld.getIntersection (world);
        // For a ring holding columns 0 to 100 and rows 0 to 50, a move by (10, 5) draws columns
        // 100 to 110 at full height, then rows 50 to 55 for columns 10 to 100 only. The corner is
        // thus drawn once.
        if (world.getX() < kept.getX())
            drawIntoRing (world.withRight (kept.getX()), scrolling.scroll, backdrop, paintLayers);
        if (world.getRight() > kept.getRight())
            drawIntoRing (world.withLeft (kept.getRight()), scrolling.scroll, backdrop, paintLayers);
        const auto columns = world.withLeft (kept.getX()).withRight (kept.getRight());
        if (world.getY() < kept.getY())
            drawIntoRing (columns.withBottom (kept.getY()), scrolling.scroll, backdrop, paintLayers);
        if (world.getBottom() > kept.getBottom())
            drawIntoRing (columns.withTop (kept.getBottom()), scrolling.scroll, backdrop, paintLayers);
        outcome = Outcome::moved;
    }
    ringKey = scrolling.key;
    ringWorld = world;
    ringValid = true;

    // The roll outside the grid's area holds only the backdrop; the area comes from the ring in
    // up to four pieces; the band at its left edge that does not scroll is drawn as it is now.
    g.setColour (backdrop);
    const juce::Rectangle<int> roll (size.x, size.y);
    for (const auto outside : { roll.withRight (area.getX()), roll.withLeft (area.getRight()),
                                area.withY (0).withBottom (area.getY()), area.withY (area.getBottom()).withBottom (size.y) })
        if (! outside.isEmpty())
            g.fillRect (outside);
    forEachRingPiece (world, { ring.getWidth(), ring.getHeight() }, [&] (juce::Rectangle<int> part, juce::Point<int> at) {
        const auto to = part - scrolling.scroll;
        const juce::Rectangle<int> from (at.x, at.y, to.getWidth(), to.getHeight());
        if (! copyOpaquePicture (g, ring, from, juce::AffineTransform::translation ((float) (to.getX() - at.x), (float) (to.getY() - at.y))))
            g.drawImage (ring, to.getX(), to.getY(), to.getWidth(), to.getHeight(), at.x, at.y, to.getWidth(), to.getHeight());
    });
    // The widths are clamped to the area, so negative or oversized bands do no harm. The backdrop
    // goes down first to hide the ring's copy; translucent layers would otherwise be painted over
    // themselves.
    for (const auto fixed : { area.withWidth (juce::jmin (juce::jmax (0, scrolling.fixedLeft), area.getWidth())),
                              area.withHeight (juce::jmin (juce::jmax (0, scrolling.fixedTop), area.getHeight())) })
        if (! fixed.isEmpty())
        {
            juce::Graphics::ScopedSaveState band (g);
            g.reduceClipRegion (fixed);
            g.setColour (backdrop);
            g.fillRect (fixed);
            paintLayers (g);
        }
    return true;
}

void GridImageCache::clear()
{
    image = {};
    hasImageKey = hasPendingKey = false;
    ring = {};
    ringValid = false;
}

void GridImageCache::blit (juce::Graphics& g) const
{
    // Nothing of the roll is to be repainted, so the copy is skipped.
    if (g.getClipBounds().isEmpty())
        return;
    // Undoes the scale the image was rendered at, which brings its device pixels back to roll
    // units.
    const auto placement = juce::AffineTransform::scale (1.0f / imageScale);
    if (! imageOpaque || ! copyOpaquePicture (g, image, image.getBounds(), placement))
        g.drawImageTransformed (image, placement, false);
}
} // namespace glimmerkey::pianoroll
