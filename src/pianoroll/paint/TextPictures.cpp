#include "pianoroll/paint/TextPictures.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
void TextDrawing::drawDirect (juce::Graphics& g) const
{
    g.setFont (font);
    g.setColour (colour);
    if (fitted)
        g.drawFittedText (text, box.toNearestInt(), justification, 1, minimumScale);
    else
        g.drawText (text, box, justification, false);
}

bool TextDrawing::operator== (const TextDrawing& other) const
{
    return box == other.box && colour == other.colour && justification == other.justification
           && fitted == other.fitted && minimumScale == other.minimumScale && font == other.font && text == other.text;
}

std::uint64_t TextDrawing::hash() const noexcept
{
    auto h = (std::uint64_t) text.hashCode64();
    h = mixPictureHash (h, (std::uint64_t) font.getTypefaceName().hashCode64());
    h = mixPictureHash (h, (std::uint64_t) font.getTypefaceStyle().hashCode64());
    h = mixPictureHash (h, pictureFloatBits (font.getHeight()) | (pictureFloatBits (font.getExtraKerningFactor()) << 32));
    h = mixPictureHash (h, pictureFloatBits (font.getHorizontalScale()) | ((std::uint64_t) colour.getARGB() << 32));
    h = mixPictureHash (h, pictureFloatBits (box.getX()) | (pictureFloatBits (box.getY()) << 32));
    h = mixPictureHash (h, pictureFloatBits (box.getWidth()) | (pictureFloatBits (box.getHeight()) << 32));
    h = mixPictureHash (h, (std::uint64_t) (std::uint32_t) justification | ((std::uint64_t) fitted << 32)
                               | ((std::uint64_t) font.isUnderlined() << 33));
    return mixPictureHash (h, pictureFloatBits (minimumScale));
}

juce::Rectangle<float> TextDrawing::bounds() const noexcept
{
    const float reach = 0.25f * font.getHeight() + 1.0f;
    return box.expanded (2.0f, reach);
}
} // namespace glimmerkey::pianoroll
