/*
 * Checks the cached pictures of discs and rings in two ways: by how they look and by how many are
 * kept. For looks, the same shape is painted twice into equal transparent images, once through the
 * sprites and once with plain JUCE calls, and the two are compared by alpha. For the count, one
 * cache is fed moves, colours and unusable boxes while its size is watched.
 */
#include "pianoroll/paint/MarkerSprites.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
juce::Image draw (float scale, const std::function<void (juce::Graphics&)>& paint)
{
    // The side follows the scale, so the same 40 by 40 logical area fits at every scale: 1.5 gives
    // 60 pixels. The image starts transparent, so alpha measures the shape's coverage alone.
    juce::Image image (juce::Image::ARGB, (int) (40 * scale), (int) (40 * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

/** The largest per-channel difference and the summed alpha of each image. */
void compare (const juce::Image& a, const juce::Image& b, int& worst, double& alphaA, double& alphaB)
{
    // Both images must have the same size, since the loops take their bounds from `a` alone. The
    // results are reset here, so the caller's old values don't matter.
    worst = 0;
    alphaA = alphaB = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (p.getAlpha() - q.getAlpha()));
            alphaA += p.getAlpha();
            alphaB += q.getAlpha();
        }
}
} // namespace

TEST (MarkerSprites, MarksLookAsIfDrawnDirectlyAtAnyOffsetAndScale)
{
    // One cache serves all the cases, so a picture wrongly reused from an earlier case would show
    // as a mismatch.
    pianoroll::MarkerSprites sprites;
    const juce::Colour colour (0xccfbbf24);
    struct Case
    {
        // A width of zero selects a disc, anything above it a ring of that stroke.
        float scale, x, y, d, width;
    };
    const Case cases[] = { { 1.0f, 10.0f, 10.0f, 9.0f, 0.0f },  { 1.0f, 10.3f, 12.6f, 9.0f, 1.6f },
                           { 2.0f, 7.25f, 9.8f, 7.5f, 1.2f },   { 1.5f, 5.1f, 5.9f, 12.0f, 0.0f },
                           { 1.0f, 11.9f, 3.05f, 4.0f, 1.8f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.scale) + " " + juce::String (k.x) + "," + juce::String (k.y) + " w " + juce::String (k.width));
        const juce::Rectangle<float> box (k.x, k.y, k.d, k.d);
        const auto viaSprite = draw (k.scale, [&] (juce::Graphics& g) {
            if (k.width > 0.0f)
                sprites.ring (g, box, colour, k.width);
            else
                sprites.disc (g, box, colour);
        });
        const auto direct = draw (k.scale, [&] (juce::Graphics& g) {
            g.setColour (colour);
            if (k.width > 0.0f)
                g.drawEllipse (box, k.width);
            else
                g.fillEllipse (box);
        });
        int worst = 0;
        double a = 0.0, b = 0.0;
        compare (viaSprite, direct, worst, a, b);
        // Within a quarter pixel: the same coverage, edge pixels differing a little.
        EXPECT_NEAR (a, b, b * 0.05);
        // The colour's own alpha is 204 of 255, so a shape missing or well out of place would
        // differ by up to 204 and fail, while a partly covered edge pixel may differ.
        EXPECT_LT (worst, 140);
        const auto centre = box.getCentre() * k.scale;
        // Only a disc has paint at its centre, so only there must the colour match exactly, with
        // no allowance for edges.
        if (k.width == 0.0f)
        {
            EXPECT_EQ (viaSprite.getPixelAt ((int) centre.x, (int) centre.y).getARGB(),
                       direct.getPixelAt ((int) centre.x, (int) centre.y).getARGB());
        }
    }
    // Without this, sprites that drew everything directly would pass the comparisons too.
    EXPECT_GT (sprites.size(), 0u);
}

TEST (MarkerSprites, ReusesPicturesAndStaysBounded)
{
    pianoroll::MarkerSprites sprites;
    juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (int i = 0; i < 100; ++i)
        sprites.ring (g, { (float) i, 20.0f, 8.0f, 8.0f }, juce::Colours::red, 1.5f);
    EXPECT_LE (sprites.size(), 1u) << "whole-pixel moves reuse one picture";

    // Each `i` makes a different opaque colour, so no picture can serve two turns and the limit
    // has to hold under 2000 distinct requests.
    for (int i = 0; i < 2000; ++i)
        sprites.disc (g, { 10.0f, 10.0f, 8.0f, 8.0f }, juce::Colour ((juce::uint32) (0xff000000 | (juce::uint32) i)));
    EXPECT_LE (sprites.size(), pianoroll::MarkerSprites::maxSprites);

    // Too big, or nonsense: drawn directly (or not at all), never cached, never a crash.
    const auto before = sprites.size();
    // Emptied first, so that a final size of zero shows that none of the three calls below stored
    // a picture.
    sprites.trim();
    sprites.disc (g, { 10.0f, 10.0f, 120.0f, 120.0f }, juce::Colours::blue);
    sprites.disc (g, { std::nanf (""), 10.0f, 8.0f, 8.0f }, juce::Colours::blue);
    sprites.ring (g, { 1.0e9f, 10.0f, 8.0f, 8.0f }, juce::Colours::blue, 1.0f);
    EXPECT_EQ (sprites.size(), 0u);
    EXPECT_GT (before, 0u);
}
