/*
 * Compares cached shadow drawing with JUCE's own DropShadow, pixel for pixel, and checks that the
 * cache stops growing. Shadows are drawn on identical opaque canvases, once directly and twice
 * through the cache, so both the filling draw and the reusing draw are held to the same picture.
 */
#include "uikit/ShadowPictures.h"

#include <gtest/gtest.h>

using glimmerkey::uikit::ShadowPictures;

namespace
{
juce::Image shadowCanvas()
{
    juce::Image image (juce::Image::ARGB, 160, 120, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1e293b));
    return image;
}

// Exact comparison with no tolerance, stopping at the first difference. It walks the size of the
// first image, so both must be equally large.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (ShadowPictures, DrawsJucesOwnShadowOnFirstUseAndFromTheCacheAfterwards)
{
    juce::Path rounded;
    // The fractional corner (30.5, 20.25) means a cached picture placed on whole pixels only would
    // show a difference.
    rounded.addRoundedRectangle (juce::Rectangle<float> (30.5f, 20.25f, 60.0f, 40.0f), 5.0f);
    juce::Path square;
    square.addRectangle (juce::Rectangle<float> (100.0f, 70.0f, 36.0f, 36.0f));
    const auto colour = juce::Colours::black.withAlpha ((juce::uint8) 72);

    struct Case
    {
        const char* name;
        const juce::Path* shape;
        juce::Rectangle<int> clip; // empty: the whole image
    };
    const Case cases[] = {
        { "whole image", &rounded, {} },
        { "clip cuts through the shadow", &rounded, { 0, 0, 70, 50 } },
        { "shape at the image's corner", &square, {} },
    };
    // Shared by all the cases, so the second one, with the same path and colour, runs against a
    // cache that already holds entries.
    ShadowPictures shadows;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto draw = [&] (juce::Image& image, bool cached) {
            juce::Graphics g (image);
            if (! c.clip.isEmpty())
                g.reduceClipRegion (c.clip);
            if (cached)
                shadows.draw (g, *c.shape, colour, 4, { 0, 3 });
            else
                juce::DropShadow (colour, 4, { 0, 3 }).drawForPath (g, *c.shape);
        };
        // Each draw gets a fresh canvas, since a second shadow blended over the first would come
        // out darker.
        auto expected = shadowCanvas(), first = shadowCanvas(), again = shadowCanvas();
        draw (expected, false);
        draw (first, true);
        const auto kept = shadows.size();
        draw (again, true);
        EXPECT_TRUE (samePixels (expected, first));
        EXPECT_TRUE (samePixels (expected, again));
        EXPECT_EQ (shadows.size(), kept); // the second draw reused the picture
    }
}

TEST (ShadowPictures, AShapeThatKeepsChangingKeepsTheCacheBounded)
{
    ShadowPictures shadows;
    auto image = shadowCanvas();
    juce::Graphics g (image);
    for (int i = 0; i < 100; ++i)
    {
        juce::Path sliding;
        // Steps of half a pixel make 100 different shapes, from x 10 to 59.5, all within the
        // canvas.
        sliding.addRectangle (juce::Rectangle<float> (10.0f + 0.5f * (float) i, 10.0f, 40.0f, 30.0f));
        shadows.draw (g, sliding, juce::Colours::black, 4, { 0, 3 });
    }
    // Equality also shows that the shapes were really stored; an upper bound alone would pass with
    // an empty cache.
    EXPECT_EQ (shadows.size(), ShadowPictures::maxEntries);
}
