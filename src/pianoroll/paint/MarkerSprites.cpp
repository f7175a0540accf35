#include "pianoroll/paint/MarkerSprites.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void MarkerSprites::disc (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    draw (g, box, colour, 0.0f);
}

void MarkerSprites::ring (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width)
{
    if (width > 0.0f)
        draw (g, box, colour, width);
}

void MarkerSprites::trim()
{
    sprites.clear();
}

void MarkerSprites::draw (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width)
{
    const auto direct = [&] {
        g.setColour (colour);
        if (width > 0.0f)
            g.drawEllipse (box, width);
        else
            g.fillEllipse (box);
    };
    const float d = box.getWidth();
    // A mark with no size or no finite place shows nowhere; one a million pixels away neither.
    if (colour.isTransparent() || ! (d > 0.0f) || ! std::isfinite (box.getX()) || ! std::isfinite (box.getY())
        || std::abs (box.getX()) > 1.0e6f || std::abs (box.getY()) > 1.0e6f)
        return;
    const float reach = d + juce::jmax (0.0f, width);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! (reach <= largestSize) || box.getHeight() != d || ! (scale > 0.0f && scale <= 8.0f))
    {
        direct();
        return;
    }

    // Where the mark's top-left corner falls in device pixels: a whole part the picture is blitted
    // at and a quarter-pixel offset baked into the picture.
    const float devX = box.getX() * scale, devY = box.getY() * scale;
    const float wholeX = std::floor (devX), wholeY = std::floor (devY);
    const auto quarter = [] (float f) { return (std::uint8_t) juce::jlimit (0, 3, (int) std::floor (f * 4.0f)); };
    const Key key { colour.getARGB(),
                    (std::uint16_t) juce::jlimit (0, 65535, juce::roundToInt (d * 64.0f)),
                    (std::uint16_t) juce::jlimit (0, 65535, juce::roundToInt (juce::jmax (0.0f, width) * 64.0f)),
                    (std::uint16_t) juce::jlimit (0, 65535, juce::roundToInt (scale * 64.0f)),
                    quarter (devX - wholeX),
                    quarter (devY - wholeY) };

    // The margin holds the half of a ring's line that lies outside the box, plus anti-aliasing.
    const int pad = (int) std::ceil (juce::jmax (0.0f, width) * 0.5f * scale) + 2;
    auto found = sprites.find (key);
    if (found == sprites.end())
    {
        if (sprites.size() >= maxSprites)
        {
            direct();
            return;
        }
        const int side = (int) std::ceil (reach * scale) + 2 * pad + 1;
        juce::Image sprite (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
        {
            juce::Graphics sg (sprite);
            const juce::Rectangle<float> at ((float) pad + key.phaseX * 0.25f, (float) pad + key.phaseY * 0.25f,
                                             d * scale, d * scale);
            sg.setColour (colour);
            if (width > 0.0f)
                sg.drawEllipse (at, width * scale);
            else
                sg.fillEllipse (at);
        }
        auto spans = PictureSpans::of (sprite);
        found = sprites.emplace (key, Sprite { std::move (sprite), std::move (spans) }).first;
    }
    const float inv = 1.0f / scale;
    const auto placement = juce::AffineTransform::scale (inv).translated ((wholeX - (float) pad) * inv, (wholeY - (float) pad) * inv);
    g.setColour (juce::Colours::black); // an image is drawn at the current colour's opacity
    // JUCE's image draw builds an edge table for every mark, even one wholly outside the clip;
    // thousands of marks a frame spent most of their time there. The blit leaves the same pixels.
    if (! blitPictureSpans (g, found->second.image, found->second.spans, placement))
        g.drawImageTransformed (found->second.image, placement);
}
} // namespace glimmerkey::pianoroll
