/*
 * Paints the browser's buttons in two steps: a gradient-filled tab with an outline, then
 * upper-case text or a gear drawn as a vector path. The gear look inherits the background step and
 * replaces only the text step. Its outline comes from addSvgArc, which continues from the path's
 * current point, so a sub-path must be started before the first arc.
 */
#include "views/synth/BrowserLooks.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

void HostedPluginEditor::BevelLF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    const float w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto shape = glimmerkey::uikit::roundedTabPath ({ 1.5f, 1.5f, juce::jmax (0.0f, w - 3.0f), juce::jmax (0.0f, h - 3.0f) }, 4.0f, 6.0f);
    // Pressed wins over highlighted; its top colour equals the gradient's bottom colour, so the
    // fill turns flat.
    const auto top = juce::Colour (down ? 0xf0040810 : highlighted ? 0xe8141c28 : 0xe0101820);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, juce::Colour (0xf0040810), 0.0f, h, false));
    g.fillPath (shape);
    g.setColour (juce::Colour (0x15ffffff));
    g.fillRect (5.0f, 1.5f, w - 11.0f, 1.0f);
    // The accent is read at each paint, so a repaint picks up a new theme. The cast selects the
    // 0..255 alpha overload.
    g.setColour (highlighted ? themes.accent().withAlpha ((juce::uint8) 0xcc) : juce::Colour (0xff475569));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
}

void HostedPluginEditor::BevelLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool highlighted, bool)
{
    g.setFont (glimmerkey::uikit::uiCondensedFontSemiBold (10.5f));
    g.setColour (highlighted ? juce::Colours::white : juce::Colour (0xffe2e8f0));
    g.drawText (b.getButtonText().toUpperCase(), juce::Rectangle<int> (1, 1, b.getWidth() - 2, b.getHeight() - 2), juce::Justification::centred);
}

void HostedPluginEditor::GearBtnLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool highlighted, bool)
{
    const float w = (float) b.getWidth() - 2.0f, h = (float) b.getHeight() - 2.0f;
    // Scales a 24-unit square to 58 % of the shorter side: a 26 px button gives w = h = 24 and k =
    // 0.58.
    const float k = juce::jmin (w, h) * 0.58f / 24.0f;
    static const float points[][2] = { { 14.33f, 4.136f },   { 17.649f, 6.051f }, { 19.979f, 10.084f }, { 19.979f, 13.915f },
                                       { 17.649f, 17.948f }, { 14.33f, 19.863f }, { 9.671f, 19.863f },  { 6.351f, 17.948f },
                                       { 4.021f, 13.915f },  { 4.021f, 10.084f }, { 6.35f, 6.051f },    { 9.669f, 4.136f } };
    juce::Path gear;
    gear.startNewSubPath (9.671f, 4.136f);
    bool sweep = true;
    for (const auto& p : points)
    {
        addSvgArc (gear, p[0], p[1], 2.34f, sweep);
        // Alternating the side makes outward teeth and inward hollows in turn around the centre
        // (12, 12).
        sweep = ! sweep;
    }
    gear.closeSubPath();
    gear.addEllipse (12.0f - 3.0f, 12.0f - 3.0f, 6.0f, 6.0f);
    const auto place = juce::AffineTransform::translation (-12.0f, -12.0f).scaled (k).translated (w / 2.0f + 1.0f, h / 2.0f + 1.0f);
    g.setColour (highlighted ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    // The transform moves the points but does not scale the stroke, hence the thickness times k.
    g.strokePath (gear, juce::PathStrokeType (1.5f * k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), place);
}

void addSvgArc (juce::Path& path, float x1, float y1, float r, bool sweep)
{
    const auto start = path.getCurrentPosition();
    const float x0 = start.x, y0 = start.y;
    const float hx = (x0 - x1) / 2.0f, hy = (y0 - y1) / 2.0f;
    const float d2 = hx * hx + hy * hy;
    if (d2 <= 0.0f)
        return;
    // Distance from chord midpoint to centre, as a fraction of the half chord. A radius shorter
    // than the half chord gives 0 instead of the root of a negative number.
    float k = std::sqrt (juce::jmax (0.0f, (juce::jmax (d2, r * r) - d2) / d2));
    if (! sweep)
        k = -k;
    const float cx = (x0 + x1) / 2.0f + k * hy, cy = (y0 + y1) / 2.0f - k * hx;
    const float a0 = std::atan2 (y0 - cy, x0 - cx), a1raw = std::atan2 (y1 - cy, x1 - cx);
    const float twoPi = juce::MathConstants<float>::twoPi;
    float span = a1raw - a0;
    if (sweep)
        while (span <= 0.0f)
            span += twoPi;
    else
        while (span >= 0.0f)
            span -= twoPi;
    if (sweep && span > twoPi)
        span -= twoPi;
    const float a1 = a0 + span;
    // Signed handle length for one cubic: a quarter turn gives about 0.552 r, and a negative span
    // reverses both handles.
    const float t = 4.0f / 3.0f * std::tan (span / 4.0f) * r;
    path.cubicTo (x0 - std::sin (a0) * t, y0 + std::cos (a0) * t, x1 + std::sin (a1) * t, y1 - std::cos (a1) * t, x1, y1);
}
