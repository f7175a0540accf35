#include "uikit/UiStyleKit.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace glimmerkey::uikit
{
namespace
{
constexpr float gridUnits = 24.0f;
constexpr juce::uint32 captionColour = 0xff555568;
constexpr juce::uint32 captionRuleColour = 0xff1c1c26;

/** The transform that puts the 24-unit grid square, scaled to the box's smaller side, in the
    middle of the box. */
juce::AffineTransform gridToBox (juce::Rectangle<float> box, float& unit)
{
    const auto side = juce::jmin (box.getWidth(), box.getHeight());
    unit = side / gridUnits;
    return juce::AffineTransform::scale (unit).translated (box.getCentreX() - side * 0.5f, box.getCentreY() - side * 0.5f);
}

void strokeOnGrid (juce::Graphics& g, juce::Path path, juce::Rectangle<float> box, juce::Colour colour, float strokeWidth)
{
    if (path.isEmpty())
        return;
    float unit = 0.0f;
    path.applyTransform (gridToBox (box, unit));
    const auto width = strokeWidth * unit;
    // The colour is left set for what the caller draws next, so it is set outside the cut clip.
    g.setColour (colour);
    // A stroke builds its edge table over the whole clip, and the roll or a panel repainting whole
    // has a clip as tall as the window: a glyph drawn inside its own bounds (grown by its stroke
    // and the smoothing) costs what its own pixels cost.
    const juce::Graphics::ScopedSaveState keep (g);
    if (! g.reduceClipRegion (path.getBounds().expanded (width + 2.0f).getSmallestIntegerContainer()))
        return;
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Rectangle<float> nudgedInside (juce::Rectangle<float> box)
{
    return { box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (0.0f, box.getWidth() - 1.0f), juce::jmax (0.0f, box.getHeight() - 1.0f) };
}
} // namespace

juce::Colour cardBackgroundColour() { return juce::Colour (0xff252530); }
juce::Colour cardBorderColour() { return juce::Colour (0xff3a3a48); }
juce::Colour cardTextColour() { return juce::Colour (0xffcbd5e1); }
juce::Colour cardDimTextColour() { return juce::Colour (0xffa0aec0); }
juce::Colour cardMutedColour() { return juce::Colour (0xff555568); }

void drawSvgPathIcon (juce::Graphics& g, const juce::String& svgPathData, juce::Rectangle<float> box,
                      juce::Colour colour, float strokeWidth)
{
    strokeOnGrid (g, juce::Drawable::parseSVGPath (svgPathData), box, colour, strokeWidth);
}

void drawCloseIcon (juce::Graphics& g, juce::Rectangle<float> box, bool highlighted)
{
    if (highlighted)
    {
        g.setColour (juce::Colour (0x18ffffff));
        g.fillRoundedRectangle (box, 4.0f);
    }

    const auto inset = box.getWidth() * 0.2f;
    const juce::Rectangle<float> inner (box.getX() + inset, box.getY() + inset,
                                        juce::jmax (0.0f, box.getWidth() - 2.0f * inset),
                                        juce::jmax (0.0f, box.getHeight() - 2.0f * inset));
    drawSvgPathIcon (g, "M18 6 L6 18 M6 6 L18 18", inner,
                     highlighted ? juce::Colours::white : juce::Colour (0xff7c8aa0), 2.0f);
}

juce::Path linkGlyphPath()
{
    constexpr float r = 5.0f;
    constexpr float k = 0.5523f * r; // control-point distance of a cubic quarter circle

    juce::Path p;
    p.startNewSubPath (8.0f, 12.0f);
    p.lineTo (16.0f, 12.0f);

    // Left bracket: around (7, 12) on its left side, from the bottom up.
    p.startNewSubPath (9.0f, 17.0f);
    p.lineTo (7.0f, 17.0f);
    p.cubicTo (7.0f - k, 17.0f, 2.0f, 12.0f + k, 2.0f, 12.0f);
    p.cubicTo (2.0f, 12.0f - k, 7.0f - k, 7.0f, 7.0f, 7.0f);
    p.lineTo (9.0f, 7.0f);

    // Right bracket: around (17, 12) on its right side, from the top down.
    p.startNewSubPath (15.0f, 7.0f);
    p.lineTo (17.0f, 7.0f);
    p.cubicTo (17.0f + k, 7.0f, 22.0f, 12.0f - k, 22.0f, 12.0f);
    p.cubicTo (22.0f, 12.0f + k, 17.0f + k, 17.0f, 17.0f, 17.0f);
    p.lineTo (15.0f, 17.0f);
    return p;
}

void drawLinkGlyph (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    strokeOnGrid (g, linkGlyphPath(), box, colour, 2.0f);
}

juce::Path roundedTabPath (juce::Rectangle<float> box, float a, float b)
{
    const auto x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    juce::Path p;
    p.startNewSubPath (x + a, y);
    p.lineTo (x + w - b, y);
    p.lineTo (x + w, y + b);
    p.lineTo (x + w, y + h - a);
    p.quadraticTo (x + w, y + h, x + w - a, y + h);
    p.lineTo (x + b, y + h);
    p.lineTo (x, y + h - b);
    p.lineTo (x, y + a);
    p.quadraticTo (x, y, x + a, y);
    p.closeSubPath();
    return p;
}

juce::Path diamondPath (juce::Point<float> centre, float radius)
{
    constexpr float innerRatio = 0.62f;
    juce::Path p;
    for (int k = 0; k < 4; ++k)
    {
        const auto outer = juce::MathConstants<float>::halfPi * (float) k;
        const auto inner = outer + juce::MathConstants<float>::pi * 0.25f;
        const juce::Point<float> tip (centre.x + radius * std::sin (outer), centre.y - radius * std::cos (outer));
        const juce::Point<float> notch (centre.x + innerRatio * radius * std::sin (inner),
                                        centre.y - innerRatio * radius * std::cos (inner));
        if (k == 0)
            p.startNewSubPath (tip);
        else
            p.lineTo (tip);
        p.lineTo (notch);
    }
    p.closeSubPath();
    return p;
}

namespace
{
/** The clip cut to `box` (grown by two pixels for the smoothing of its outline) while it lives. A
    fill builds its edge table over the whole clip, and a panel repainting whole has a clip as
    tall as the window: a card or well drawn inside its own box costs what its own pixels cost.
    `shown` is false when none of `box` is in the clip. */
struct ClipCutTo
{
    ClipCutTo (juce::Graphics& g, juce::Rectangle<float> box)
        : keep (g), shown (g.reduceClipRegion (box.expanded (2.0f).getSmallestIntegerContainer()))
    {
    }
    const juce::Graphics::ScopedSaveState keep;
    const bool shown;
};
} // namespace

void drawCard (juce::Graphics& g, juce::Rectangle<float>& box, bool accented, bool raised, juce::Colour accent)
{
    box = nudgedInside (box);
    // A card's outline is its last colour, and the colour it leaves set for what its caller draws next.
    const auto outline = accented ? (accent.getAlpha() != 0 ? accent : prefs::ThemeStore::instance().accent())
                                  : juce::Colour (raised ? 0xff3a3a48 : 0xff252530);
    if (const ClipCutTo cut (g, box); cut.shown)
    {
        const juce::Colour top (raised ? 0xff141420 : 0xff0f0f14);
        const juce::Colour bottom (raised ? 0xff0f0f18 : 0xff0a0a10);
        g.setGradientFill (juce::ColourGradient::vertical (top, box.getY(), bottom, box.getBottom()));
        g.fillRoundedRectangle (box, 2.0f);

        g.setColour (juce::Colour (0x10ffffff));
        g.fillRect (box.getX() + 2.0f, box.getY(), juce::jmax (0.0f, box.getWidth() - 4.0f), 1.0f);

        // A card that asks for no colour of its own is outlined in the skin's accent.
        g.setColour (outline);
        g.drawRoundedRectangle (box, 2.0f, accented ? 1.5f : 0.8f);
    }
    g.setColour (outline);
}

void drawInsetBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour outline)
{
    const auto r = nudgedInside (box);
    const auto edge = outline.getAlpha() != 0 ? outline.withAlpha ((juce::uint8) 0x73) : juce::Colour (0xff252530);
    if (const ClipCutTo cut (g, r); cut.shown)
    {
        g.setColour (juce::Colour (0xff07070c));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (edge);
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
    g.setColour (edge);
}

juce::String spacedCaptionText (const juce::String& text)
{
    juce::String spaced;
    for (auto c : text.toUpperCase())
    {
        if (spaced.isNotEmpty())
            spaced << ' ';
        spaced << juce::String::charToString (c);
    }
    return spaced;
}

namespace
{
/** The caller's size factor, 1 when it is no positive number. */
float captionFactor (float sizeFactor) noexcept
{
    return std::isfinite (sizeFactor) && sizeFactor > 0.0f ? sizeFactor : 1.0f;
}
} // namespace

void drawSpacedCaption (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float sizeFactor)
{
    // The font applies the UI scale; the gaps take the same scale here, once.
    const float factor = captionFactor (sizeFactor), scale = prefs::currentUiScale() * factor;
    const auto font = uiFontSemiBold (9.0f * factor);
    const auto spaced = spacedCaptionText (text);
    const auto width = font.getStringWidthFloat (spaced);

    g.setFont (font);
    g.setColour (juce::Colour (captionColour));
    g.drawText (spaced, juce::Rectangle<float> (box.getX(), box.getY(), width + 2.0f * scale, box.getHeight()),
                juce::Justification::centredLeft, false);

    if (width + 14.0f * scale < box.getWidth())
    {
        const auto start = box.getX() + width + 8.0f * scale;
        g.setColour (juce::Colour (captionRuleColour));
        g.fillRect (start, box.getCentreY(), box.getRight() - start, 1.0f);
    }
}

void drawCentredCaption (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float sizeFactor)
{
    // The font applies the UI scale; the gaps take the same scale here, once.
    const float factor = captionFactor (sizeFactor), scale = prefs::currentUiScale() * factor;
    const auto font = uiFontSemiBold (9.0f * factor);
    const auto upper = text.toUpperCase();
    const auto slotWidth = juce::jmin (font.getStringWidthFloat (upper) + 2.0f * scale, box.getWidth());
    const juce::Rectangle<float> slot (box.getCentreX() - slotWidth * 0.5f, box.getY(), slotWidth, box.getHeight());

    g.setFont (font);
    g.setColour (juce::Colour (captionColour));
    g.drawText (upper, slot, juce::Justification::centred, false);

    const auto gap = static_cast<float> (static_cast<int> (5.0f * scale));
    g.setColour (juce::Colour (captionRuleColour));
    if (slot.getX() - box.getX() > gap + 2.0f * scale)
        g.fillRect (box.getX(), box.getCentreY(), slot.getX() - gap - box.getX(), 1.0f);
    if (box.getRight() - slot.getRight() > gap + 2.0f * scale)
        g.fillRect (slot.getRight() + gap, box.getCentreY(), box.getRight() - slot.getRight() - gap, 1.0f);
}
const juce::String& gearIconPath()
{
    // Eight teeth between radius 7.4 and 10 around (12, 12); each tooth's top is an arc, so the
    // stroke reads as rounded teeth at icon sizes.
    static const juce::String path = [] {
        constexpr int teeth = 8;
        constexpr double outer = 10.0, inner = 7.4, pi = 3.14159265358979323846;
        const auto pt = [] (double r, double a) {
            return juce::String (12.0 + r * std::cos (a), 3) + " " + juce::String (12.0 + r * std::sin (a), 3);
        };
        juce::String d;
        const double step = 2.0 * pi / teeth;
        for (int i = 0; i < teeth; ++i)
        {
            const double a = i * step;
            const double t0 = a - step * 0.2, t1 = a + step * 0.2;
            const double r0 = a - step * 0.32, r1 = a + step * 0.32;
            d << (i == 0 ? "M" : "L") << pt (inner, r0) << " L" << pt (outer, t0) << " A" << juce::String (outer) << " "
              << juce::String (outer) << " 0 0 1 " << pt (outer, t1) << " L" << pt (inner, r1) << " A"
              << juce::String (inner) << " " << juce::String (inner) << " 0 0 1 " << pt (inner, a + step - step * 0.32) << " ";
        }
        d << "Z M15 12 A3 3 0 1 0 9 12 A3 3 0 1 0 15 12 Z";
        return d;
    }();
    return path;
}
} // namespace glimmerkey::uikit
