/*
 * Draws one line of text and gives a picture cache the means to recognise it again. There are two
 * ways to match: the exact pair, hash and operator==, and the moved pair, hashMoved and
 * matchesMoved, which takes an offset and allows a small tolerance. A field that changes the
 * pixels has to be in the comparisons, or a stale picture could be shown for the new text.
 */
#include "pianoroll/paint/TextPictures.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
/** Everything but the box and whether the text is fitted. */
std::uint64_t textLookHash (const TextDrawing& t) noexcept
{
    auto h = (std::uint64_t) t.text.hashCode64();
    h = mixPictureHash (h, (std::uint64_t) t.font.getTypefaceName().hashCode64());
    h = mixPictureHash (h, (std::uint64_t) t.font.getTypefaceStyle().hashCode64());
    h = mixPictureHash (h, pictureFloatBits (t.font.getHeight()) | (pictureFloatBits (t.font.getExtraKerningFactor()) << 32));
    h = mixPictureHash (h, pictureFloatBits (t.font.getHorizontalScale()) | ((std::uint64_t) t.colour.getARGB() << 32));
    // The justification fills the low 32 bits and the underline flag sits at bit 33, so neither
    // can disturb the other.
    h = mixPictureHash (h, (std::uint64_t) (std::uint32_t) t.justification | ((std::uint64_t) t.font.isUnderlined() << 33));
    return mixPictureHash (h, pictureFloatBits (t.minimumScale));
}
} // namespace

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
    // The plain values come first, so most differing records are told apart before the font and
    // text are compared.
    return box == other.box && colour == other.colour && justification == other.justification
           && fitted == other.fitted && minimumScale == other.minimumScale && font == other.font && text == other.text;
}

std::uint64_t TextDrawing::hash() const noexcept
{
    auto h = mixPictureHash (textLookHash (*this), pictureFloatBits (box.getX()) | (pictureFloatBits (box.getY()) << 32));
    h = mixPictureHash (h, pictureFloatBits (box.getWidth()) | (pictureFloatBits (box.getHeight()) << 32));
    return mixPictureHash (h, (std::uint64_t) fitted);
}

TextDrawing TextDrawing::moved (float dx, float dy) const
{
    if (fitted)
        return *this;
    TextDrawing out (*this);
    out.box.translate (dx, dy);
    return out;
}

std::uint64_t TextDrawing::hashMoved (float dx, float dy) const noexcept
{
    if (fitted)
        return hash();
    // The shift binds tighter than the ^, so x and width go to the upper half. This packing
    // differs from the one in hash(), so for unfitted text the two results are not
    // interchangeable, even with an offset of zero.
    const auto h = mixPictureHash (textLookHash (*this), pictureMovedBits (box.getX() + dx) << 32 ^ pictureMovedBits (box.getY() + dy));
    return mixPictureHash (h, pictureMovedBits (box.getWidth()) << 32 ^ pictureMovedBits (box.getHeight()));
}

bool TextDrawing::matchesMoved (const TextDrawing& kept, float dx, float dy) const
{
    // If either is fitted, both must be and must be equal in full; the offset is ignored, as it is
    // in moved and hashMoved.
    if (fitted || kept.fitted)
        return fitted == kept.fitted && *this == kept;
    // Only the box is compared loosely, because adding an offset can leave float rounding: x 10
    // moved by 5 matches a kept x of 15, give or take the tolerance.
    const auto near = [] (float a, float b) { return std::abs (a - b) <= movedRecordTolerance; };
    return colour == kept.colour && justification == kept.justification && minimumScale == kept.minimumScale
           && near (box.getX() + dx, kept.box.getX()) && near (box.getY() + dy, kept.box.getY())
           && near (box.getWidth(), kept.box.getWidth()) && near (box.getHeight(), kept.box.getHeight())
           && font == kept.font && text == kept.text;
}

juce::Rectangle<float> TextDrawing::bounds() const noexcept
{
    // A font 20 px high gets 6 px more above and below, and 2 px at each side.
    const float reach = 0.25f * font.getHeight() + 1.0f;
    return box.expanded (2.0f, reach);
}
} // namespace glimmerkey::pianoroll
