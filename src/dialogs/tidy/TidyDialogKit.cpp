#include "dialogs/tidy/TidyDialogKit.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs::tidykit
{
namespace
{
const juce::Colour kitFaceTop (0xe0080c14), kitFaceBottom (0xf0040810), kitHoverTop (0xe00c1220), kitHoverBottom (0xf0060c18);
const juce::Colour kitOutlineGrey (0xff475569), kitLabelGrey (0xff94a3b8);

juce::Colour kitScaledRgb (juce::Colour c, float factor)
{
    const auto ch = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * factor)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

void kitShadowedLabel (juce::Graphics& g, const Units& u, juce::Rectangle<float> box, const juce::String& text,
                        const juce::Font& font, juce::Colour colour)
{
    g.setFont (font);
    g.setColour (juce::Colour (0x59000000));
    g.drawText (text, box.translated (0.0f, u.unit), juce::Justification::centred, false);
    g.setColour (colour);
    g.drawText (text, box, juce::Justification::centred, false);
}
} // namespace

juce::Font Units::plain (float size) const
{
    const auto f = uikit::uiFont (size);
    return f.withHeight (f.getHeight() / fontDivisor);
}

juce::Font Units::semiBold (float size) const
{
    const auto f = uikit::uiFontSemiBold (size);
    return f.withHeight (f.getHeight() / fontDivisor);
}

void drawBackground (juce::Graphics& g, juce::Rectangle<float> whole)
{
    juce::Path body;
    body.addRoundedRectangle (whole, 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, whole.getY(), juce::Colour (0xf2060a12), 0.0f,
                                             whole.getBottom(), false));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (whole.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (whole.getX() + 5.0f, whole.getY(), whole.getWidth() - 10.0f, 1.0f);
}

void drawSectionLabel (juce::Graphics& g, const Units& u, juce::Rectangle<float> box, const juce::String& text)
{
    g.setFont (u.plain (13.0f));
    g.setColour (u.accent);
    g.drawText (text, box, juce::Justification::centredLeft, false);
}

void drawDoubleRule (juce::Graphics& g, const Units& u, float left, float right, float y)
{
    if (right <= left)
        return;
    g.setColour (u.accent.withAlpha ((juce::uint8) 0x33));
    g.fillRect (left, y, right - left, 1.0f);
    g.fillRect (left, y + 2.0f * u.unit, right - left, 1.0f);
}

void drawTitleBar (juce::Graphics& g, const Units& u, juce::Rectangle<float> titleBox, const juce::String& title,
                   juce::Point<float> gripOrigin, juce::Rectangle<float> closeBox, bool closeHovered)
{
    g.setFont (u.semiBold (20.0f));
    g.setColour (juce::Colours::white);
    g.drawText (title, titleBox, juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0x40ffffff));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            g.fillEllipse (gripOrigin.x + 8.0f * (float) col * u.unit, gripOrigin.y + 6.0f * (float) row * u.unit, 3.0f * u.unit,
                           3.0f * u.unit);

    drawCloseCross (g, closeBox, closeHovered ? juce::Colours::white : juce::Colour (0xff64748b), 1.4f);
}

void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float thickness)
{
    const auto cross = juce::Rectangle<float> (box.getWidth() * 0.36f, box.getWidth() * 0.36f).withCentre (box.getCentre());
    g.setColour (colour);
    g.drawLine (cross.getX(), cross.getY(), cross.getRight(), cross.getBottom(), thickness);
    g.drawLine (cross.getRight(), cross.getY(), cross.getX(), cross.getBottom(), thickness);
}

void drawRightArrow (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const float h = box.getHeight() * 0.5f, y = box.getCentreY(), x0 = box.getX(), x1 = box.getX() + h * 1.6f;
    juce::Path arrow;
    arrow.startNewSubPath (x0, y);
    arrow.lineTo (x1, y);
    arrow.startNewSubPath (x1 - h * 0.55f, y - h * 0.5f);
    arrow.lineTo (x1, y);
    arrow.lineTo (x1 - h * 0.55f, y + h * 0.5f);
    g.setColour (colour);
    g.strokePath (arrow, juce::PathStrokeType (std::max (1.0f, h * 0.16f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawDisclosure (juce::Graphics& g, juce::Rectangle<float> box, bool open, juce::Colour colour)
{
    const float r = box.getHeight() * 0.22f;
    const auto c = juce::Point<float> (box.getX() + r * 1.2f, box.getCentreY());
    juce::Path triangle;
    if (open)
        triangle.addTriangle (c.x - r, c.y - r * 0.6f, c.x + r, c.y - r * 0.6f, c.x, c.y + r * 0.8f);
    else
        triangle.addTriangle (c.x - r * 0.6f, c.y - r, c.x - r * 0.6f, c.y + r, c.x + r * 0.8f, c.y);
    g.setColour (colour);
    g.fillPath (triangle);
}

void drawCheckMark (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const auto b = box.reduced (box.getWidth() * 0.22f);
    juce::Path tick;
    tick.startNewSubPath (b.getX(), b.getCentreY());
    tick.lineTo (b.getX() + b.getWidth() * 0.38f, b.getBottom());
    tick.lineTo (b.getRight(), b.getY());
    g.setColour (colour);
    g.strokePath (tick, juce::PathStrokeType (std::max (1.0f, box.getWidth() * 0.12f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSegmentRow (juce::Graphics& g, const Units& u, juce::Point<float> origin, float width, const juce::StringArray& labels,
                     int selected, int ringed, int hovered, juce::Rectangle<float>* bounds)
{
    const int n = labels.size();
    if (n <= 0)
        return;
    const float h = 24.0f * u.unit;
    const auto colourAccent = u.accent;
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (origin.x + 0.5f, origin.y + 2.0f * u.unit, (float) n * width - 1.0f, h, 4.0f);

    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<float> r (origin.x + (float) i * width, origin.y, width, h);
        if (bounds != nullptr)
            bounds[i] = r;
        const bool first = i == 0, last = i == n - 1;
        juce::Path shape;
        shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 3.0f, 3.0f, first, last, first, last);
        const bool isSelected = i == selected;
        if (isSelected)
        {
            g.setGradientFill (juce::ColourGradient (kitScaledRgb (colourAccent, 1.0f / 1.1f), 0.0f, r.getY(),
                                                     kitScaledRgb (colourAccent, 1.0f / 1.4f), 0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
            const float inL = first ? 3.0f : 0.0f, inR = last ? 3.0f : 0.0f;
            g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.2f);
            g.setColour (kitScaledRgb (colourAccent, 0.667f));
            g.strokePath (shape, juce::PathStrokeType (0.8f));
        }
        else
        {
            const bool over = i == hovered;
            g.setGradientFill (juce::ColourGradient (over ? kitHoverTop : kitFaceTop, 0.0f, r.getY(), over ? kitHoverBottom : kitFaceBottom,
                                                     0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (r.getX() + (first ? 3.0f : 0.0f), r.getY(), r.getWidth() - (first ? 3.0f : 0.0f) - (last ? 3.0f : 0.0f), 1.0f);
            if (i == ringed)
            {
                g.setColour (colourAccent.withAlpha (0.55f));
                g.strokePath (shape, juce::PathStrokeType (1.2f));
            }
            else
            {
                g.setColour (kitOutlineGrey);
                g.strokePath (shape, juce::PathStrokeType (0.8f));
            }
        }
        if (! last)
        {
            g.setColour (juce::Colour (0x80000000));
            g.fillRect (r.getRight() - 1.0f, r.getY() + 2.0f * u.unit, 1.0f, 20.0f * u.unit);
        }
        const auto colour = isSelected ? juce::Colours::white : i == ringed ? colourAccent.withAlpha (0.85f) : kitLabelGrey;
        kitShadowedLabel (g, u, r, labels[i], isSelected ? u.semiBold (12.5f) : u.plain (12.5f), colour);
    }
}

void drawKnob (juce::Graphics& g, const Units& u, juce::Rectangle<float> box, float value, float centre)
{
    const auto colourAccent = u.accent;
    const float d = box.getWidth();
    const auto mid = box.getCentre();
    const float i = juce::jlimit (0.0f, 1.0f, std::abs (value - centre) / std::max (1.0f - centre, 0.05f));

    const float glow = d * 0.5f + (2.5f + 2.5f * i);
    g.setColour (colourAccent.withAlpha (0.03f + 0.09f * i));
    g.fillEllipse (mid.x - glow, mid.y - glow, glow * 2.0f, glow * 2.0f);

    const auto disc = juce::Rectangle<float> (d, d).withCentre (mid);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e1220), 0.0f, disc.getY(), juce::Colour (0xff060a12), 0.0f,
                                             disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff334155));
    g.drawEllipse (disc, 1.0f);

    const float radius = d * 0.5f - 4.0f;
    const float startAngle = 1.2f * juce::MathConstants<float>::pi;
    const float sweep = 1.6f * juce::MathConstants<float>::pi;
    const juce::PathStrokeType stroke (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path track;
    track.addCentredArc (mid.x, mid.y, radius, radius, 0.0f, startAngle, startAngle + sweep, true);
    g.setColour (juce::Colour (0xff1e293b));
    g.strokePath (track, stroke);

    const float valueAngle = startAngle + sweep * juce::jlimit (0.0f, 1.0f, value);
    const float centreAngle = startAngle + sweep * centre;
    if (std::abs (valueAngle - centreAngle) > 0.01f)
    {
        juce::Path arc;
        arc.addCentredArc (mid.x, mid.y, radius, radius, 0.0f, std::min (valueAngle, centreAngle), std::max (valueAngle, centreAngle),
                           true);
        const auto ch = [] (float f) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (f)); };
        const float darken = 1.25f - 0.15f * i;
        const auto top = juce::Colour (ch (colourAccent.getRed() / darken), ch (colourAccent.getGreen() / darken),
                                       ch (colourAccent.getBlue() / darken), colourAccent.getAlpha());
        const auto lift = [&] (juce::uint8 c) { return ch (255.0f - (255.0f - (float) c) / (1.05f + 0.3f * i)); };
        const auto bottom = juce::Colour (lift (colourAccent.getRed()), lift (colourAccent.getGreen()), lift (colourAccent.getBlue()),
                                          colourAccent.getAlpha());
        g.setGradientFill (juce::ColourGradient (top, 0.0f, disc.getY(), bottom, 0.0f, disc.getBottom(), false));
        g.strokePath (arc, stroke);
    }

    const auto tip = mid.getPointOnCircumference (radius, valueAngle);
    const float r = (3.5f + i) * u.unit;
    const auto dot = [&g, tip] (float rad, juce::Colour c) {
        g.setColour (c);
        g.fillEllipse (tip.x - rad, tip.y - rad, rad * 2.0f, rad * 2.0f);
    };
    dot (1.7f * r, colourAccent.withAlpha (0.2f + 0.35f * i));
    dot (r, colourAccent);
    dot (r * 0.5f, juce::Colours::white.withAlpha (0.45f + 0.35f * i));
}

void drawButton (juce::Graphics& g, const Units& u, juce::Rectangle<float> box, const juce::String& label, ButtonKind kind,
                 bool hovered)
{
    if (box.isEmpty())
        return;
    const auto colourAccent = u.accent;
    juce::Path shape;
    shape.addRoundedRectangle (box, 2.5f);
    if (kind == ButtonKind::primary)
    {
        g.setGradientFill (juce::ColourGradient (hovered ? colourAccent : kitScaledRgb (colourAccent, 1.0f / 1.1f), 0.0f, box.getY(),
                                                 kitScaledRgb (colourAccent, hovered ? 1.0f / 1.3f : 1.0f / 1.4f), 0.0f,
                                                 box.getBottom(), false));
        g.fillPath (shape);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
        g.fillRect (box.getX() + 2.5f, box.getY(), box.getWidth() - 5.0f, 1.2f);
        g.setColour (kitScaledRgb (colourAccent, 0.667f));
        g.drawRoundedRectangle (box.reduced (0.5f), 2.5f, 0.8f);
        kitShadowedLabel (g, u, box, label, u.semiBold (12.5f), juce::Colours::white);
        return;
    }
    if (kind == ButtonKind::secondary)
    {
        g.setGradientFill (juce::ColourGradient (hovered ? kitHoverTop : kitFaceTop, 0.0f, box.getY(), hovered ? kitHoverBottom : kitFaceBottom,
                                                 0.0f, box.getBottom(), false));
        g.fillPath (shape);
        g.setColour (juce::Colour (0x15ffffff));
        g.fillRect (box.getX() + 2.5f, box.getY(), box.getWidth() - 5.0f, 1.0f);
        g.setColour (kitOutlineGrey);
        g.drawRoundedRectangle (box.reduced (0.5f), 2.5f, 0.8f);
        g.setFont (u.plain (12.5f));
        g.setColour (hovered ? juce::Colours::white : kitLabelGrey);
        g.drawText (label, box, juce::Justification::centred, false);
        return;
    }
    g.setColour (kitFaceTop);
    g.fillPath (shape);
    g.setColour (juce::Colour (0xff252530));
    g.drawRoundedRectangle (box.reduced (0.5f), 2.5f, 0.8f);
    g.setFont (u.plain (12.5f));
    g.setColour (juce::Colour (0xff3a4152));
    g.drawText (label, box, juce::Justification::centred, false);
}

int roundHalfAway (double value) noexcept
{
    return (int) std::round (value);
}

juce::String percentText (double value, bool withSign)
{
    const int p = roundHalfAway (value * 100.0);
    return ((withSign && value > 0.0005) ? "+" : "") + juce::String (p) + "%";
}
bool escapeOrReturn (const juce::KeyPress& key, const std::function<void()>& cancel, const std::function<void()>& confirm)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::escapeKey && code != juce::KeyPress::returnKey)
        return false;
    if (const auto& act = code == juce::KeyPress::escapeKey ? cancel : confirm)
        act();
    return true;
}
} // namespace glimmerkey::dialogs::tidykit
