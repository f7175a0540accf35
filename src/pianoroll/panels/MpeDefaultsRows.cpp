/*
 * Paints the stacked rows of the defaults card and supplies the heights its layout is built from.
 * A style holds the fonts, scale and accent; each painter draws at the cursor, then moves it down
 * by the heights that the style also reports to the layout. Drawn rows and measured rows therefore
 * agree only while both sides use these same functions.
 */
#include "pianoroll/panels/MpeDefaultsRows.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** A text box on whole pixels, as the modal's texts are drawn. */
juce::Rectangle<int> wholePixels (float x, float y, float w, float h)
{
    // The casts drop the fraction, so a top of 18.7 becomes 18. Only the text box is cut this way;
    // tracks and the cursor keep their fractions, so the loss doesn't add up from row to row.
    return { (int) x, (int) y, (int) w, (int) h };
}
} // namespace

DefaultsRowStyle DefaultsRowStyle::forModal (float scale, juce::Colour accent, bool inactive)
{
    DefaultsRowStyle style;
    style.scale = scale;
    style.labelFont = uikit::uiCondensedFontSemiBold (11.5f);
    style.valueFont = uikit::uiFontSemiBold (11.0f);
    style.captionFont = uikit::uiCondensedFontSemiBold (10.0f);
    style.accent = accent;
    style.inactive = inactive;
    return style;
}

float DefaultsRowStyle::labelHeight() const
{
    return defaultsRowHeight (labelFont, 16.0f, scale);
}

float DefaultsRowStyle::captionHeight() const
{
    return defaultsRowHeight (captionFont, 13.0f, scale);
}

float defaultsRowHeight (const juce::Font& font, float k, float scale)
{
    // With k = 16 and a scale of 1.5 the line is at least 24 high; a taller font wins.
    return juce::jmax (font.getHeight(), k * scale);
}

juce::String defaultsPercentText (double value)
{
    return juce::String ((long long) std::round (value * 100.0)) + "%";
}

float paintDefaultsSliderRow (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style, const juce::String& label,
                              double value, juce::Rectangle<float>& hit)
{
    const float s = style.scale, x = cursor.x, y = cursor.y, w = cursor.w;
    const float labelH = style.labelHeight(), trackH = style.trackHeight();
    const auto textBox = wholePixels (x, y, w, labelH);
    g.setColour (juce::Colour (style.inactive ? 0xff8a99ad : 0xff9fb0c8));
    g.setFont (style.labelFont);
    g.drawText (label, textBox, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (style.inactive ? 0xff8a99ad : 0xffe4ebf5));
    g.setFont (style.valueFont);
    g.drawText (defaultsPercentText (value), textBox, juce::Justification::centredRight, true);

    // Only the drawn position is limited; the percentage above uses the value as passed. A value
    // that isn't finite puts the thumb at the left end.
    const float v = std::isfinite (value) ? (float) juce::jlimit (0.0, 1.0, value) : 0.0f;
    const float o = y + labelH + 6.0f * s;
    g.setColour (juce::Colour (0x1effffff));
    g.fillRoundedRectangle (x, o, w, trackH, trackH / 2.0f);
    g.setColour (style.accent.withAlpha ((juce::uint8) (style.inactive ? 0x59 : 0xd9)));
    // The fill keeps a width of at least 3 units, so a value of 0 still shows a stub.
    g.fillRoundedRectangle (x, o, juce::jmax (v * w, 3.0f * s), trackH, trackH / 2.0f);
    const float cx = x + v * w;
    g.setColour (style.accent.withAlpha ((juce::uint8) 0x2e));
    // Halo and thumb share the track's middle, 2 units below its top: -4.5 + 6.5 here and -2 + 4
    // for the thumb.
    g.fillEllipse (cx - 6.5f * s, o - 4.5f * s, 13.0f * s, 13.0f * s);
    g.setColour (style.inactive ? juce::Colour (0xff94a3b8) : juce::Colours::white);
    g.fillEllipse (cx - 4.0f * s, o - 2.0f * s, 8.0f * s, 8.0f * s);

    // This must stay equal to the `sliders` rectangle in designLayout, which reaches 6 units above
    // and below the track.
    hit = { x, o - 6.0f * s, w, trackH + 12.0f * s };
    // At scale 1 with a label 16 high, the row takes 26 and the gap 18, so the next one starts 44
    // lower.
    cursor.y = y + style.rowHeight() + style.rowGap();
    return cursor.y;
}

float paintDefaultsSeparator (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style)
{
    g.setColour (juce::Colour (0x16ffffff));
    g.fillRect (cursor.x, cursor.y, cursor.w, style.separatorHeight());
    // Moves by the strip's own thickness only; the caller adds the space around it.
    cursor.y += style.separatorHeight();
    return cursor.y;
}

float paintDefaultsCaption (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style, const juce::String& text)
{
    const float h = style.captionHeight();
    g.setColour (style.accent.withAlpha ((juce::uint8) 0xd9));
    g.setFont (style.captionFont);
    g.drawText (text, wholePixels (cursor.x, cursor.y, cursor.w, h), juce::Justification::centredLeft, true);
    cursor.y += h;
    return cursor.y;
}
} // namespace glimmerkey::pianoroll
