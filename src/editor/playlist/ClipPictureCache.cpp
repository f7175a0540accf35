/*
 * Hands out clip pictures by look and evicts them by generation: beginPaint opens a generation,
 * pictureFor stamps what it returns, and endPaint erases entries with another stamp, so the calls
 * must come in that order.
 */
#include "editor/playlist/ClipPictureCache.h"

namespace glimmerkey::editor::playlist
{
const juce::Image* ClipPictureCache::pictureFor (const ClipLook& look, const std::function<void (juce::Graphics&)>& draw)
{
    // Widened to 64 bits so the product cannot overflow int.
    if (look.width <= 0 || look.height <= 0 || (std::int64_t) look.width * look.height > maxPicturePixels)
        return nullptr;
    auto [it, added] = pictures.try_emplace (look);
    auto& entry = it->second;
    if (added)
    {
        // Software pixels: the picture is stamped into the software-rendered window.
        entry.image = juce::Image (juce::Image::ARGB, look.width, look.height, true, juce::SoftwareImageType());
        juce::Graphics g (entry.image);
        draw (g);
    }
    entry.usedIn = generation;
    return &entry.image;
}

void ClipPictureCache::endPaint()
{
    for (auto it = pictures.begin(); it != pictures.end();)
        it = it->second.usedIn == generation ? std::next (it) : pictures.erase (it);
}
} // namespace glimmerkey::editor::playlist
