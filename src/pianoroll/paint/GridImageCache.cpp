#include "pianoroll/paint/GridImageCache.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Larger than any screen: a roll this big draws its grid directly instead of holding a huge image.
constexpr int maxCacheSide = 16384;
} // namespace

GridImageCache::Outcome GridImageCache::draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size,
                                              float deviceScale, bool bypass,
                                              const std::function<void (juce::Graphics&)>& paintLayers)
{
    const float s = juce::jlimit (1.0f, 4.0f, std::isfinite (deviceScale) ? deviceScale : 1.0f);
    const int cw = juce::jmax (1, (int) std::ceil ((float) size.x * s));
    const int ch = juce::jmax (1, (int) std::ceil ((float) size.y * s));
    const auto drawDirect = [&] {
        pendingKey = key;
        hasPendingKey = true;
        paintLayers (g);
        return Outcome::direct;
    };
    if (bypass)
        return drawDirect();

    if (image.isValid() && hasImageKey && imageKey == key && imageScale == s && image.getWidth() == cw
        && image.getHeight() == ch)
    {
        blit (g);
        return Outcome::blitted;
    }

    if (hasPendingKey && pendingKey == key && cw <= maxCacheSide && ch <= maxCacheSide)
    {
        if (image.isValid() && image.getWidth() == cw && image.getHeight() == ch)
            image.clear (image.getBounds());
        else
            image = juce::Image (juce::Image::ARGB, cw, ch, true);
        if (image.isValid())
        {
            {
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::scale (s));
                paintLayers (ig);
            }
            imageKey = key;
            hasImageKey = true;
            imageScale = s;
            blit (g);
            return Outcome::rendered;
        }
        hasImageKey = false;
    }
    return drawDirect();
}

void GridImageCache::clear()
{
    image = {};
    hasImageKey = hasPendingKey = false;
}

void GridImageCache::blit (juce::Graphics& g) const
{
    if (g.getClipBounds().isEmpty())
        return;
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / imageScale), false);
}
} // namespace glimmerkey::pianoroll
