/*
 * Logs one pixel's colour after each labelled paint step between begin and end; a second run
 * appends to the same lines until they are cleared.
 */
#include "pianoroll/core/PaintProbe.h"

namespace glimmerkey::pianoroll
{
void PaintProbe::begin (const juce::Image& image, juce::Point<int> point)
{
    target = image;
    at = point;
    enabled = target.isValid();
}

void PaintProbe::end()
{
    enabled = false;
    target = {};
}

std::uint32_t PaintProbe::pixelAt (const juce::Image& image, juce::Point<int> point)
{
    // The unsigned cast turns a negative coordinate into a huge one, so a single comparison per
    // axis rejects both sides.
    if (! image.isValid() || (unsigned) point.x >= (unsigned) image.getWidth()
        || (unsigned) point.y >= (unsigned) image.getHeight())
        return 0;
    const juce::Image::BitmapData pixels (const_cast<juce::Image&> (image), point.x, point.y, 1, 1, juce::Image::BitmapData::readOnly);
    return pixels.getPixelColour (0, 0).getARGB();
}

void PaintProbe::record (const char* label)
{
    if (! enabled || label == nullptr)
        return;
    const auto colour = pixelAt (target, at);
    // An empty log counts as changed because `last` may still hold the colour of an earlier run.
    const bool changed = log.isEmpty() || colour != last;
    log.add (juce::String (changed ? "  * " : "    ") + label + ": " + juce::String::toHexString ((juce::int64) colour).paddedLeft ('0', 8).toUpperCase());
    last = colour;
}
} // namespace glimmerkey::pianoroll
