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
                                              float deviceScale, bool bypass, juce::Colour backdrop,
                                              const std::function<void (juce::Graphics&)>& paintLayers)
{
    const bool opaque = backdrop.isOpaque();
    const auto format = opaque ? juce::Image::RGB : juce::Image::ARGB;
    const auto paintAll = [&] (juce::Graphics& target, juce::Rectangle<int> area) {
        if (opaque)
        {
            target.setColour (backdrop);
            target.fillRect (area);
        }
        paintLayers (target);
    };
    const float s = juce::jlimit (1.0f, 4.0f, std::isfinite (deviceScale) ? deviceScale : 1.0f);
    const int cw = juce::jmax (1, (int) std::ceil ((float) size.x * s));
    const int ch = juce::jmax (1, (int) std::ceil ((float) size.y * s));
    const auto drawDirect = [&] {
        pendingKey = key;
        hasPendingKey = true;
        paintAll (g, { size.x, size.y });
        return Outcome::direct;
    };
    if (bypass)
        return drawDirect();

    const auto fits = [&] { return image.isValid() && image.getFormat() == format && image.getWidth() == cw && image.getHeight() == ch; };
    if (hasImageKey && imageKey == key && imageScale == s && fits())
    {
        blit (g);
        return Outcome::blitted;
    }

    if (hasPendingKey && pendingKey == key && cw <= maxCacheSide && ch <= maxCacheSide)
    {
        if (fits())
            image.clear (image.getBounds());
        else
            image = juce::Image (format, cw, ch, true);
        if (image.isValid())
        {
            {
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::scale (s));
                paintAll (ig, { size.x, size.y });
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
