// What the arpeggiator draws itself: the panel, title, grip and subtitle, the separators, the
// chip rows in their two looks, and the knobs' look.
#include "dialogs/arp/ArpDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
/** Each of R, G, B times 1 / (1 + amount). */
juce::Colour darkened (juce::Colour c, float amount)
{
    // An amount of 0.4 gives k of about 0.714, so a channel of 200 becomes 142: the cast drops the
    // fraction. Alpha is passed through unscaled.
    const float k = 1.0f / (1.0f + amount);
    return juce::Colour ((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k), c.getAlpha());
}

// Shrinks the distance of R, G and B from 255 by 1 / (1 + amount), so a channel can approach white
// but not overflow. With 0.1, a channel of 100 is 155 away from 255; that becomes 140, giving 115.
// Alpha is kept.
juce::Colour brightened (juce::Colour c, float amount)
{
    const float k = 1.0f / (1.0f + amount);
    const auto up = [k] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) * k)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

// Both end points have x = 0, which makes the gradient purely vertical. The y values are those of
// the shape being filled, so each chip runs through the full range wherever it lies.
juce::ColourGradient downwards (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
{
    return juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false);
}

// The flags round the left pair and the right pair of corners separately. A chip inside a row gets
// neither, so neighbours meet with square edges and the row reads as one bar.
juce::Path chipPath (juce::Rectangle<float> r, float corner, bool left, bool right)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, left, right, left, right);
    return p;
}

// Draws the line between a chip and its right neighbour. The x is cut to a whole pixel so that the
// one pixel line stays sharp, and the line stops 2 pixels short at top and bottom.
void divider (juce::Graphics& g, juce::Rectangle<float> r)
{
    // A chip of 4 pixels or less has no height left after the two insets.
    if (r.getHeight() - 4.0f <= 0.0f)
        return;
    // The cast selects the overload that takes alpha as a byte; the float overload expects 0 to 1.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect ((float) (int) (r.getX() + r.getWidth()), r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
}
} // namespace

// Paints back to front: panel, title and grip, rules, then the chip rows. Rects and rule positions
// are read from the members, so they must be laid out before. Text offsets follow the UI scale,
// while font sizes and corner radii are fixed.
void ArpDialog::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const int W = getWidth(), m = (int) (12.0f * s);
    const auto accent = themes.accent();
    const auto b = getLocalBounds().toFloat();
    g.setGradientFill (downwards (juce::Colour (0xf20e1220), juce::Colour (0xf2060a12), b));
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    // Half a pixel inwards puts the whole one pixel stroke inside the bounds, where it is not
    // clipped.
    g.drawRoundedRectangle (b.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    // The highlight leaves out 5 pixels at either end, the radius of the rounded corners.
    g.fillRect (b.getX() + 5.0f, b.getY(), b.getWidth() - 10.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (20.0f));
    g.drawText ("Arpeggiate", 12, (int) (4.0f * s), W - 24, (int) (26.0f * s), juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    // The grip is three columns by two rows. At scale 1 the dots start at W - 36, W - 28 and W -
    // 20, with tops at 12 and 18.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse ((float) W - (36.0f - 8.0f * (float) i) * s, (12.0f + 6.0f * (float) j) * s, 3.0f * s, 3.0f * s);
    g.setColour (accent);
    g.setFont (uikit::uiFont (11.0f));
    g.drawText ("Select notes to arpeggiate  |  Live preview", 12, (int) (32.0f * s), W - 24, (int) (14.0f * s),
                juce::Justification::centredLeft, true);

    g.setColour (accent.withAlpha ((juce::uint8) 0x33));
    // A rule at -1 is not drawn. The others are double lines with a one pixel gap, at y and y + 2.
    for (const int y : { ruleY1, ruleY2, ruleY4 })
        if (y >= 1)
        {
            g.fillRect (m, y, W - 2 * m, 1);
            g.fillRect (m, y + 2, W - 2 * m, 1);
        }

    // The chip painters index these tables by chip number without a bounds check, so a table needs
    // at least as many labels as its row has rectangles, in the same order.
    static const char* const types[] = { "Note", "Dot", "Trip" };
    static const char* const patterns[] = { "Up", "Down", "U/D", "D/U", "Conv", "Rand" };
    static const char* const vels[] = { "Source", "Fixed", "Accent" };
    static const char* const exprs[] = { "Off", "Slice", "Hold", "Glide" };
    static const char* const octs[] = { "1", "2", "3", "4" };
    g.setColour (accent);
    g.setFont (uikit::uiFont (13.0f));
    g.drawText ("TYPE", typeCaptionRect, juce::Justification::centredLeft, true);
    paintLargeChips (g, typeChipRects, types, tuplet);
    g.setColour (accent);
    g.setFont (uikit::uiFont (13.0f));
    g.drawText ("PATTERN", patternCaptionRect, juce::Justification::centredLeft, true);
    paintLargeChips (g, patternChipRects, patterns, pattern);
    if (ruleY3 > 0)
    {
        g.setColour (juce::Colour (0x1affffff));
        g.fillRect (12, ruleY3, W - 24, 1);
    }
    const std::pair<juce::Rectangle<float>, const char*> captions[] = { { velCaptionRect, "VEL" }, { exprCaptionRect, "EXPR" },
                                                                        { octCaptionRect, "OCT" } };
    for (const auto& [r, text] : captions)
    {
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (uikit::uiFontSemiBold (10.5f));
        g.drawText (text, r.toNearestInt(), juce::Justification::centredLeft, true);
    }
    paintSmallChips (g, velChipRects, vels, velocityMode, velHover);
    paintSmallChips (g, exprChipRects, exprs, expression, exprHover);
    // Octaves count from 1 and chips from 0, so one octave lights the first chip.
    paintSmallChips (g, octChipRects, octs, octaves - 1, octHover);
}

// Finds the rows from the rectangles themselves, so a list may wrap. The selected index counts
// through the whole list, not within a row.
void ArpDialog::paintLargeChips (juce::Graphics& g, const std::vector<juce::Rectangle<float>>& chips, const char* const* labels,
                                 int selected) const
{
    // The loop below reads chips[rowStart] and chips[i - 1] once a row ends, which needs at least
    // one chip.
    if (chips.empty())
        return;
    const auto accent = themes.accent();
    // Rows: a new one starts where a chip's top moves by more than 2 pixels.
    size_t rowStart = 0;
    // The extra pass at i == size closes the last row; the size test comes first so that no chip
    // past the end is read. Six chips with tops 100, 100, 100, 130, 130, 130 are painted at i = 3
    // and i = 6.
    for (size_t i = 0; i <= chips.size(); ++i)
    {
        if (i < chips.size() && std::abs (chips[i].getY() - chips[rowStart].getY()) <= 2.0f)
            continue;
        const auto& first = chips[rowStart];
        const auto& last = chips[i - 1];
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
        // A dark bed shifted 2 pixels down peeks out below the row as its shadow, so it must be
        // painted before the chips.
        g.fillRoundedRectangle (first.getX() + 0.5f, first.getY() + 2.0f, last.getRight() - first.getX() - 1.0f, first.getHeight(), 4.0f);
        for (size_t k = rowStart; k < i; ++k)
        {
            const auto& r = chips[k];
            const bool left = k == rowStart, right = k + 1 == i, on = (int) k == selected;
            const auto path = chipPath (r, 3.0f, left, right);
            // The highlight is shortened by the corner radius, but just at ends that are rounded,
            // so it runs unbroken across the inner joins.
            const float inL = left ? 3.0f : 0.0f, inR = right ? 3.0f : 0.0f;
            if (on)
            {
                g.setGradientFill (downwards (darkened (accent, 0.1f), darkened (accent, 0.4f), r));
                g.fillPath (path);
                g.setColour (juce::Colours::white.withAlpha (0.18f));
                g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.2f);
                g.setColour (darkened (accent, 0.5f));
            }
            else
            {
                g.setGradientFill (downwards (juce::Colour (0xe0080c14), juce::Colour (0xf0040810), r));
                g.fillPath (path);
                g.setColour (juce::Colour (0x15ffffff));
                g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.0f);
                g.setColour (juce::Colour (0xff475569));
            }
            // The outline takes the colour set last in the branch above.
            g.strokePath (path, juce::PathStrokeType (0.8f));
            if (! right)
                divider (g, r);
            g.setFont (on ? uikit::uiFontSemiBold (14.0f) : uikit::uiFont (14.0f));
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
            g.drawText (labels[k], r.translated (0.0f, 1.0f), juce::Justification::centred, true);
            g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
            g.drawText (labels[k], r, juce::Justification::centred, true);
        }
        rowStart = i;
    }
}

// Treats the list as a single row: just its first and last chips have rounded ends. A hovered
// index of -1 matches no chip.
void ArpDialog::paintSmallChips (juce::Graphics& g, const std::vector<juce::Rectangle<float>>& chips, const char* const* labels,
                                 int selected, int hovered) const
{
    const auto accent = themes.accent();
    for (size_t k = 0; k < chips.size(); ++k)
    {
        const auto& r = chips[k];
        const bool on = (int) k == selected, hot = (int) k == hovered, right = k + 1 == chips.size();
        const auto path = chipPath (r, 5.0f, k == 0, right);
        if (on)
        {
            // Hovering uses a smaller darkening amount, which lightens the top of the lit chip; an
            // unlit chip swaps its top colour instead.
            g.setGradientFill (downwards (darkened (accent, hot ? 0.05f : 0.2f), darkened (accent, 0.55f), r));
            g.fillPath (path);
            g.setColour (darkened (accent, 0.5f));
        }
        else
        {
            g.setGradientFill (downwards (juce::Colour (hot ? 0xe0101828 : 0xe0080c14), juce::Colour (0xf0040810), r));
            g.fillPath (path);
            g.setColour (juce::Colour (0xff475569));
        }
        g.strokePath (path, juce::PathStrokeType (0.8f));
        if (! right)
            divider (g, r);
        g.setFont (on ? uikit::uiFontSemiBold (13.0f) : uikit::uiFont (13.0f));
        g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.drawText (labels[k], r, juce::Justification::centred, true);
    }
}

// Layers the knob from the outside in: glow, dial, track, lit arc, thumb and centre cap. sliderPos
// is the proportion from 0 to 1 that JUCE passes in, not the slider's value.
void ArpDialog::ArpKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                      float startAngle, float endAngle, juce::Slider&)
{
    const auto A = themes.accent();
    const float cx = (float) x + (float) width * 0.5f, cy = (float) y + (float) height * 0.5f;
    // The shorter side decides, so the dial stays round. In a 100 pixel square r is 42, and the
    // glow reaches 48 of the 50 available.
    const float r = 0.42f * (float) std::min (width, height);
    g.setColour (A.withAlpha ((juce::uint8) 0x0f));
    g.fillEllipse (cx - r - 6.0f, cy - r - 6.0f, 2.0f * (r + 6.0f), 2.0f * (r + 6.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e1220), 0.0f, cy - r, juce::Colour (0xff060a12), 0.0f, cy + r, false));
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xff334155));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);
    // Centred 4 pixels inside the rim, the 4 pixel stroke covers r - 6 to r - 2.
    const float tr = r - 4.0f;
    const juce::PathStrokeType stroke (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path track;
    track.addCentredArc (cx, cy, tr, tr, 0.0f, startAngle, endAngle, true);
    g.setColour (juce::Colour (0xff1e293b));
    g.strokePath (track, stroke);
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    // At the minimum there is no arc worth stroking; the thumb is still drawn below.
    if (angle > startAngle + 0.01f)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, tr, tr, 0.0f, startAngle, angle, true);
        g.setGradientFill (juce::ColourGradient (darkened (A, 0.2f), 0.0f, cy - r, brightened (A, 0.1f), 0.0f, cy + r, false));
        g.strokePath (value, stroke);
    }
    // Arc angles run clockwise from the top, while cos and sin start at the right, hence the
    // quarter turn taken off. Angle 0 gives (cx, cy - tr), the top of the track.
    const float tx = cx + std::cos (angle - juce::MathConstants<float>::halfPi) * tr;
    const float ty = cy + std::sin (angle - juce::MathConstants<float>::halfPi) * tr;
    g.setColour (A.withAlpha ((juce::uint8) 0x4c));
    g.fillEllipse (tx - 8.0f, ty - 8.0f, 16.0f, 16.0f);
    g.setColour (A);
    g.fillEllipse (tx - 4.0f, ty - 4.0f, 8.0f, 8.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    g.fillEllipse (tx - 2.0f, ty - 2.0f, 4.0f, 4.0f);
    const float cap = 0.52f * r;
    g.setColour (juce::Colour (0xff080c14));
    g.fillEllipse (cx - cap, cy - cap, 2.0f * cap, 2.0f * cap);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawEllipse (cx - cap, cy - cap, 2.0f * cap, 2.0f * cap, 0.8f);
}
} // namespace glimmerkey::dialogs
