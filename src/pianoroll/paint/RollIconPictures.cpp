/*
 * Draws the roll's small pictures into transparent images and hands them out by reference. The
 * RollIconPictures constructor draws each picture once at scale 1, and shared() holds a single set
 * in a function-local static, so later requests cost no drawing. drawKeyCap can also be called by
 * itself at another scale.
 */
#include "pianoroll/paint/RollIconPictures.h"

#include "pianoroll/paint/ToolIcons.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int iconKeyWidth = 35, iconRaisedKeyHeight = 34, iconPressedKeyHeight = 32;
constexpr int iconPadSize = 32, iconChevronSize = 32, iconTabWidth = 16, iconTabHeight = 13;

juce::Image blankIconPicture (int w, int h)
{
    // The last argument clears the pixels to transparent, which leaves the area outside rounded
    // corners and discs see-through.
    return juce::Image (juce::Image::ARGB, w, h, true);
}

/** The symbol on a key cap: a tool icon (24-unit grid, stroked) or, for the pad, a ring and dot. */
void drawKeySymbol (juce::Graphics& g, int symbol, juce::Rectangle<float> face, float s)
{
    // At scale 1 the symbol gets an 18-pixel square in the middle of the face; the pad's ring is
    // then 14 pixels across (18 less 2 on each side) and its dot 6.
    const float c = 18.0f * s;
    const auto square = juce::Rectangle<float> (c, c).withCentre (face.getCentre());
    g.setColour (juce::Colour (iconpictures::keySymbol));
    if (symbol == RollIconPictures::padSymbol)
    {
        g.drawEllipse (square.reduced (2.0f * s), 1.6f * s);
        g.fillEllipse (square.withSizeKeepingCentre (6.0f * s, 6.0f * s));
        return;
    }
    // Built at the first tool symbol drawn and reused by later calls.
    static const ToolIconSet icons;
    icons.draw (g, symbol, face, c, juce::Colour (iconpictures::keySymbol));
}
} // namespace

juce::Rectangle<int> iconpictures::keyCapSize (bool pressed, float scale) noexcept
{
    // NaN, infinity, zero and negative scales fall back to 1, so they never reach the rounding
    // below.
    const float s = std::isfinite (scale) && scale > 0.0f ? scale : 1.0f;
    return { juce::roundToInt ((float) iconKeyWidth * s), juce::roundToInt ((float) (pressed ? iconPressedKeyHeight : iconRaisedKeyHeight) * s) };
}

juce::Image iconpictures::drawKeyCap (int symbol, bool pressed, float scale)
{
    // Symbols outside 0..6 give a null image; the caller has to expect one.
    if (! juce::isPositiveAndBelow (symbol, RollIconPictures::keyCapCount))
        return {};
    const auto size = keyCapSize (pressed, scale);
    // Taken back from the rounded width and not from the scale argument, so the details fit the
    // real picture. A pressed cap at 1.25 is 44 x 40 pixels, and s becomes 44 / 35, about 1.257.
    const float s = (float) size.getWidth() / (float) iconKeyWidth;
    auto image = blankIconPicture (size.getWidth(), size.getHeight());
    juce::Graphics g (image);
    // At scale 1 the half-pixel inset puts the one-pixel outline exactly on the outermost pixels;
    // without it half the line would fall outside the image.
    const auto body = size.toFloat().reduced (0.5f);
    const auto faceColour = juce::Colour (pressed ? keyPressedFace : keyFace);
    // A raised key shows its darker side below the face; a pressed key sits flat and lit.
    const float side = (pressed ? 1.0f : 4.0f) * s;
    g.setColour (faceColour.darker (0.6f));
    g.fillRoundedRectangle (body, 4.0f * s);
    // The strip trimmed from the bottom is where the darker body stays visible. At scale 1 a
    // raised face is 27 pixels high (34 - 1 - 4 - 2) and a pressed one 28 (32 - 1 - 1 - 2).
    const auto face = body.withTrimmedBottom (side).reduced (s);
    g.setGradientFill (juce::ColourGradient (faceColour.brighter (0.25f), face.getX(), face.getY(), faceColour, face.getX(),
                                             face.getBottom(), false));
    g.fillRoundedRectangle (face, 3.5f * s);
    g.setColour (juce::Colour (outline));
    // Drawn after both fills, which would otherwise cover the inner half of the line.
    g.drawRoundedRectangle (body, 4.0f * s, s);
    drawKeySymbol (g, symbol, face, s);
    return image;
}

juce::Image iconpictures::drawPadDisc (bool lit)
{
    auto image = blankIconPicture (iconPadSize, iconPadSize);
    juce::Graphics g (image);
    // The one-pixel margin leaves room for the outline, which reaches 0.6 pixels beyond the disc's
    // edge.
    const auto disc = juce::Rectangle<float> (1.0f, 1.0f, (float) iconPadSize - 2.0f, (float) iconPadSize - 2.0f);
    const auto fill = juce::Colour (lit ? padLitFill : padDimFill);
    g.setGradientFill (juce::ColourGradient (fill.brighter (0.2f), disc.getCentreX(), disc.getY(), fill.darker (0.35f),
                                             disc.getCentreX(), disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (outline));
    g.drawEllipse (disc, 1.2f);
    // The gloss: a soft white highlight over the upper half.
    const auto gloss = juce::Rectangle<float> (disc.getX() + 6.0f, disc.getY() + 3.0f, disc.getWidth() - 12.0f, disc.getHeight() * 0.38f);
    // The highlight fades to fully transparent at its own lower edge, so no hard rim shows across
    // the disc.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lit ? 0.7f : 0.45f), gloss.getCentreX(), gloss.getY(),
                                             juce::Colours::white.withAlpha (0.0f), gloss.getCentreX(), gloss.getBottom(), false));
    g.fillEllipse (gloss);
    return image;
}

juce::Image iconpictures::drawChevron()
{
    auto image = blankIconPicture (iconChevronSize, iconChevronSize);
    juce::Graphics g (image);
    juce::Path p;
    p.startNewSubPath (11.0f, 6.0f);
    p.lineTo (21.0f, 16.0f);
    p.lineTo (11.0f, 26.0f);
    g.setColour (juce::Colour (outline));
    // The same path is stroked twice: 5 pixels wide in the outline colour, then 3 pixels wide on
    // top, which leaves a one-pixel rim on each side. The order matters, since the wide stroke
    // would hide the narrow one.
    g.strokePath (p, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colour (chevronStroke));
    g.strokePath (p, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

juce::Image iconpictures::drawTab()
{
    auto image = blankIconPicture (iconTabWidth, iconTabHeight);
    juce::Graphics g (image);
    juce::Path body;
    // The four flags round the two top corners and keep the two bottom ones square.
    body.addRoundedRectangle (0.5f, 0.5f, (float) iconTabWidth - 1.0f, (float) iconTabHeight - 1.0f, 3.0f, 3.0f, true, true, false, false);
    g.setColour (juce::Colour (tabFill));
    g.fillPath (body);
    g.setColour (juce::Colour (outline));
    g.strokePath (body, juce::PathStrokeType (1.0f));
    juce::Path arrow;
    arrow.addTriangle (4.0f, 4.5f, 12.0f, 4.5f, 8.0f, 9.5f);
    g.setColour (juce::Colour (outline));
    g.fillPath (arrow);
    return image;
}

RollIconPictures::RollIconPictures()
{
    // The array index is the symbol number, which keyCap relies on when it looks a picture up.
    for (int i = 0; i < keyCapCount; ++i)
    {
        raisedKeys[(size_t) i] = iconpictures::drawKeyCap (i, false);
        pressedKeys[(size_t) i] = iconpictures::drawKeyCap (i, true);
    }
    padDim = iconpictures::drawPadDisc (false);
    padLit = iconpictures::drawPadDisc (true);
    chevronPicture = iconpictures::drawChevron();
    tabPicture = iconpictures::drawTab();
}

const juce::Image& RollIconPictures::keyCap (int symbol, bool pressed) const noexcept
{
    // Returns the member that is never drawn into, so the reference stays valid as long as this
    // object does.
    if (! juce::isPositiveAndBelow (symbol, keyCapCount))
        return none;
    return (pressed ? pressedKeys : raisedKeys)[(size_t) symbol];
}

const RollIconPictures& iconpictures::shared()
{
    // The same pictures serve every roll: they are drawn once, in fixed colours.
    static const RollIconPictures pictures;
    return pictures;
}

// The context is ignored: every roll gets the same set.
const RollIconPictures& iconpictures::of (const RollContext&)
{
    return shared();
}
} // namespace glimmerkey::pianoroll
