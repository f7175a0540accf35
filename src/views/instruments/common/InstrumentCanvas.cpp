/*
 * Maps a fixed design space onto a component and draws the parts the instrument panels share:
 * tabs, knobs, banded backgrounds and the gear button. A panel applies the canvas transform before
 * painting and sends mouse positions back through toDesign, so both must come from the same fit.
 * Fonts take a second path, in which the UI scale is divided out and small text is then enlarged
 * according to the scale the graphics context has at that moment. The text helpers therefore have
 * to run after the transform is set.
 */
#include "views/instruments/common/InstrumentCanvas.h"

#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>
#include <map>
#include <cmath>

namespace glimmerkey::views
{
// A 900 x 400 component with a 400 x 200 design gets scale min(2, 2.25) = 2 and offsetX (900 -
// 800) / 2 = 50; spare height stays at the bottom.
InstrumentCanvas InstrumentCanvas::fit (float width, float height, float designWidth, float designHeight) noexcept
{
    InstrumentCanvas c;
    c.scale = juce::jmin (height / designHeight, width / designWidth);
    c.offsetX = (width - designWidth * c.scale) / 2.0f;
    c.offsetY = 0.0f;
    return c;
}

// The inverse of transform(): the offset goes first, then the scale. The lower limit avoids a
// division by zero while the component has no size.
juce::Point<float> InstrumentCanvas::toDesign (juce::Point<float> p) const noexcept
{
    const float s = juce::jmax (scale, 0.001f);
    return { (p.x - offsetX) / s, (p.y - offsetY) / s };
}

juce::AffineTransform InstrumentCanvas::transform() const noexcept
{
    return juce::AffineTransform::scale (scale).translated (offsetX, offsetY);
}

juce::Font scaleFontForUi (const juce::Font& font)
{
    // Undoes exactly the scale the UI fonts were given: the one currentUiScale() reports.
    const float factor = juce::jmax (prefs::currentUiScale(), 0.5f);
    return font.withHeight (font.getHeight() / factor);
}

// The cache is a plain static map without a lock, so calls have to stay on one thread.
float capitalHeightRatio (const juce::Font& font)
{
    // Measured once per face at a large size, where the glyph's outline is exact.
    static std::map<juce::String, float> ratios;
    // The style is part of the key because weights of one family can have capitals of different
    // heights.
    const auto key = font.getTypefaceName() + "/" + font.getTypefaceStyle();
    if (const auto known = ratios.find (key); known != ratios.end())
        return known->second;
    const auto probe = font.withHeight (100.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (probe, "H", 0.0f, 0.0f);
    juce::Path outline; // the letter's own ink, not its line's box
    glyphs.createPath (outline);
    const float capital = outline.getBounds().getHeight();
    // A face whose "H" yields no plausible outline gets 0.7, and that is cached as well, so the
    // measurement is not repeated.
    const float ratio = capital > 1.0f && capital < 100.0f ? capital / 100.0f : 0.7f;
    ratios.emplace (key, ratio);
    return ratio;
}

// Height and capitals grow in proportion, so one multiplication reaches the minimum exactly. A
// font 8.5 high with a ratio of 0.7 at scale 1 has capitals of 5.95 pixels; for a minimum of 7 it
// becomes 10 high.
juce::Font readableOnCanvas (const juce::Graphics& g, const juce::Font& font, float minimumCapitalPixels)
{
    const auto design = scaleFontForUi (font);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float capitals = design.getHeight() * capitalHeightRatio (design) * scale;
    // The negated comparisons also catch a scale or height that is not a number, which would
    // otherwise reach the division below.
    if (! (scale > 0.0f) || ! (capitals > 0.0f) || capitals >= minimumCapitalPixels)
        return design;
    return design.withHeight (design.getHeight() * minimumCapitalPixels / capitals);
}

void drawInstrumentTabs (juce::Graphics& g, float left, float top, int selected, const juce::Font& font,
                         std::array<juce::Rectangle<float>, 3>& tabs)
{
    static const char* const labels[] { "SYNTH", "SAMPLER", "SF LOADER" };
    g.setFont (font);
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> r (left + 90.0f * (float) i, top, 90.0f, 24.0f);
        tabs[(std::size_t) i] = r;
        // A segmented control: only the outer corners are rounded.
        juce::Path shape;
        shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 6.0f, 6.0f, i == 0, i == 2, i == 0, i == 2);
        const bool lit = i == selected;
        g.setColour (juce::Colour (lit ? 0x2e22c55eu : 0x10ffffffu));
        g.fillPath (shape);
        g.setColour (juce::Colour (lit ? 0xd922c55eu : 0x24ffffffu));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        g.setColour (lit ? juce::Colours::white : juce::Colour (0xff8fa0b5));
        g.drawText (labels[i], r.toNearestInt(), juce::Justification::centred, true);
    }
}

void drawInstrumentKnob (juce::Graphics& g, float cx, float top, const juce::String& caption, const juce::String& valueText, float value,
                         juce::Colour colour, bool active, const KnobCaption& style)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const float cy = top + 22.0f;
    const juce::Rectangle<float> body (cx - 16.0f, cy - 16.0f, 32.0f, 32.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (active ? 0xff232c3e : 0xff1b2232), cx, cy - 20.0f,
                                             juce::Colour (active ? 0xff141b2a : 0xff111726), cx, cy + 20.0f, false));
    g.fillEllipse (body);
    g.setColour (juce::Colour (active ? 0xff46546e : 0xff2c3750));
    g.drawEllipse (body, 1.0f);

    // Angles start at 225 degrees and sweep 270, so a value of 0.5 ends at 360 degrees and the
    // pointer stands upright.
    const float start = 1.25f * pi, sweep = 1.5f * pi;
    const auto arc = [&] (float to, juce::Colour c) {
        juce::Path p;
        p.addCentredArc (cx, cy, 18.5f, 18.5f, 0.0f, start, to, true);
        g.setColour (c);
        g.strokePath (p, juce::PathStrokeType (2.4f));
    };
    // The full track goes down first, since the value arc is painted over it with the same radius
    // and width.
    arc (start + sweep, juce::Colour (0xff10151f));
    // A negative value leaves the pointer at the start of the track and draws no arc; values above
    // 1 stop at its end.
    float angle = start;
    if (value >= 0.0f)
    {
        angle = start + juce::jmin (value, 1.0f) * sweep;
        if (angle > start + 0.001f)
            arc (angle, colour.withAlpha ((juce::uint8) (active ? 255 : 217)));
    }
    // Angles run clockwise from twelve o'clock.
    const auto at = [&] (float radius) { return juce::Point<float> (cx + radius * std::sin (angle), cy - radius * std::cos (angle)); };
    g.setColour (active ? juce::Colours::white : juce::Colour (0xffdfe7f2));
    g.drawLine ({ at (11.5f), at (16.5f) }, 1.6f);

    const juce::Rectangle<int> box ((int) (cx + style.box.getX()), (int) (cy + style.box.getY()), (int) style.box.getWidth(),
                                    (int) style.box.getHeight());
    g.setFont (readableOnCanvas (g, active ? uikit::uiFontSemiBold (9.5f) : uikit::uiCondensedFontSemiBold (8.5f)));
    g.setColour (active ? colour : style.colour);
    // One line, squeezed to no less than 0.7 of its width, so text enlarged for readability can
    // still fit the box.
    g.drawFittedText (active ? valueText : caption, box, juce::Justification::centred, 1, 0.7f);
}

void fillVerticalBands (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    const int steps = std::max ({ std::abs ((int) top.getRed() - (int) bottom.getRed()), std::abs ((int) top.getGreen() - (int) bottom.getGreen()),
                                  std::abs ((int) top.getBlue() - (int) bottom.getBlue()), 1 });
    // Two bands for each step of the channel that changes most, up to 64. From 0xff0c1120 to
    // 0xff090d18 blue changes by 8, the most, which gives 16 bands.
    const int bands = juce::jlimit (1, 64, 2 * steps);
    const float h = area.getHeight() / (float) bands;
    for (int i = 0; i < bands; ++i)
    {
        // Each band takes the colour at its middle, so the first and last lie slightly inside the
        // two end colours.
        g.setColour (top.interpolatedWith (bottom, ((float) i + 0.5f) / (float) bands));
        // Bands overlap by half a unit because their edges can fall between pixels, where the
        // background would show as thin lines. The last one has no overlap and so ends with the
        // area.
        g.fillRect (area.getX(), area.getY() + h * (float) i, area.getWidth(), h + (i + 1 < bands ? 0.5f : 0.0f));
    }
}

void fillRoundedVerticalBands (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top, juce::Colour bottom)
{
    juce::Graphics::ScopedSaveState save (g);
    juce::Path shape;
    // The saved state restores the caller's clip on return; without it, later drawing would stay
    // confined to this shape.
    shape.addRoundedRectangle (area, corner);
    g.reduceClipRegion (shape);
    fillVerticalBands (g, area, top, bottom);
}

void drawGearButton (juce::Graphics& g, juce::Rectangle<float> box, bool hovered)
{
    g.setColour (juce::Colour (hovered ? 0x2effffffu : 0x10ffffffu));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colour (0x24ffffffu));
    // Drawing the outline half a unit in keeps its full width inside the box.
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
    uikit::drawSvgPathIcon (g, uikit::gearIconPath(), box.reduced (4.5f), hovered ? juce::Colours::white : juce::Colour (0xff8fa0b5),
                            1.8f);
}
} // namespace glimmerkey::views
