#include "dialogs/widgets/WaveformIconButton.h"

#include "model/CurveEvaluation.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::dialogs
{
WaveformIconButton::WaveformIconButton (const prefs::ThemeStore& themesToPaintWith) : themes (themesToPaintWith)
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
}

WaveformIconButton::~WaveformIconButton() = default;

void WaveformIconButton::setCurve (const std::vector<model::PitchPoint>& curve, bool unipolar)
{
    iconPoints.clear();
    iconPoints.reserve (41);
    for (int i = 0; i <= 40; ++i)
    {
        const double x = i / 40.0;
        double y = model::evaluateLfoEnvelope (curve, x);
        if (unipolar)
            y = 2.0 * y - 1.0;
        iconPoints.emplace_back ((float) x, (float) juce::jlimit (-1.0, 1.0, y));
    }
    repaint();
}

void WaveformIconButton::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void WaveformIconButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void WaveformIconButton::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight() && onClick)
        onClick();
}

void WaveformIconButton::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const float X = juce::jmax (0.0f, (float) getWidth() - 1.0f), Y = juce::jmax (0.0f, (float) getHeight() - 1.0f);
    const juce::Rectangle<float> r (0.5f, 0.5f, X, Y);

    if (selected)
        g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 0x4c), 0.0f, r.getY(),
                                                 accent.withAlpha ((juce::uint8) 0x1f), 0.0f, r.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (hover ? 0xe8101722 : 0xe0080c14), 0.0f, r.getY(),
                                                 juce::Colour (hover ? 0xf0060d18 : 0xf0040810), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (selected ? 0x22 : 0x15)));
    g.fillRect (juce::Rectangle<float> (2.5f, 0.5f, X - 4.0f, 1.0f));
    if (selected)
    {
        g.setColour (accent);
        g.drawRoundedRectangle (r, 2.0f, 1.2f);
    }
    else
    {
        g.setColour (juce::Colour (hover ? 0xff64748b : 0xff475569));
        g.drawRoundedRectangle (r, 2.0f, 0.8f);
    }

    if (glyph != 0)
    {
        g.setColour (hover ? accent : juce::Colour (0xffcbd5e1));
        const float cx = X / 2.0f + 0.5f, cy = Y / 2.0f + 0.5f, a = 0.28f * juce::jmin (X, Y), b = 0.2f * a;
        const auto line = [&g] (float x0, float y0, float x1, float y1) { g.drawLine (x0, y0, x1, y1, 1.5f); };
        if (glyph == '<' || glyph == '>')
        {
            const float t = glyph == '<' ? -1.0f : 1.0f;
            line (cx - a * t, cy, cx + a * t, cy);
            line (cx + 0.4f * a * t, cy - a / 2, cx + a * t, cy);
            line (cx + 0.4f * a * t, cy + a / 2, cx + a * t, cy);
        }
        else if (glyph == 'H')
        {
            line (cx - a, cy, cx - b, cy);
            line (cx - a / 2, cy - a / 2, cx - a, cy);
            line (cx - a / 2, cy + a / 2, cx - a, cy);
            line (cx + b, cy, cx + a, cy);
            line (cx + a / 2, cy - a / 2, cx + a, cy);
            line (cx + a / 2, cy + a / 2, cx + a, cy);
        }
        else if (glyph == 'V')
        {
            line (cx, cy - a, cx, cy - b);
            line (cx - a / 2, cy - a / 2, cx, cy - a);
            line (cx + a / 2, cy - a / 2, cx, cy - a);
            line (cx, cy + b, cx, cy + a);
            line (cx - a / 2, cy + a / 2, cx, cy + a);
            line (cx + a / 2, cy + a / 2, cx, cy + a);
        }
        return;
    }

    if (iconPoints.empty())
        return;
    juce::Path path;
    for (size_t i = 0; i < iconPoints.size(); ++i)
    {
        const float px = 5.5f + (X - 10.0f) * iconPoints[i].x;
        const float py = (Y / 2.0f + 0.5f) - 0.45f * (Y - 8.0f) * iconPoints[i].y;
        if (i == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
    }
    g.setColour (selected ? accent : juce::Colour (0xffcbd5e1));
    g.strokePath (path, juce::PathStrokeType (selected ? 2.5f : 1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace glimmerkey::dialogs
