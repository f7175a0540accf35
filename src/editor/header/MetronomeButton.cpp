/*
 * Draws the metronome switch as a background, a fading beat flash and a glyph, in that order so
 * the glyph stays readable on top. The flash is computed from the clock and the last beat's time
 * at each paint, so it fades only while something keeps repainting the button.
 */
#include "editor/header/MetronomeButton.h"

#include "prefs/ThemeStore.h"

namespace glimmerkey::editor
{
MetronomeButton::MetronomeButton (const prefs::ThemeStore& themesToUse)
    : ReleaseButton (juce::String::fromUTF8 ("Metronome \xe2\x80\x94 click to toggle click track during playback")), themes (themesToUse)
{
}

float MetronomeButton::flashAlpha (double nowMs) const noexcept
{
    const double elapsed = nowMs - lastBeatMs;
    // A beat time ahead of the clock gives no flash. Otherwise it fades linearly: 90 ms into the
    // 180, a downbeat has alpha 0.5 * 0.55 = 0.275 and another beat 0.14.
    if (! metronomeOn || elapsed < 0.0 || elapsed >= flashMs)
        return 0.0f;
    return (float) (1.0 - elapsed / flashMs) * (downbeat ? 0.55f : 0.28f);
}

void MetronomeButton::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    if (! flat)
    {
        g.setColour (juce::Colour (metronomeOn ? 0xff1f8f4e : 0xff2a2d3c));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
    }
    // An empty clock function falls back to JUCE's high-resolution counter.
    const float alpha = flashAlpha (clock ? clock() : juce::Time::getMillisecondCounterHiRes());
    if (alpha > 0.0f)
    {
        g.setColour (theme.accent().withAlpha (alpha));
        g.fillRoundedRectangle (1.5f, 1.5f, (float) getWidth() - 3.0f, (float) getHeight() - 3.0f, 3.0f);
    }

    // The glyph: a tapered body on a base with its pendulum, on a 0.028-of-the-side grid.
    const float u = 0.028f * (float) juce::jmin (getWidth(), getHeight());
    const auto c = getLocalBounds().toFloat().getCentre();
    juce::Path glyph;
    glyph.addQuadrilateral (-5.0f, 14.0f, 5.0f, 14.0f, 2.5f, -13.0f, -2.5f, -13.0f);
    glyph.addRectangle (-9.0f, 14.0f, 18.0f, 3.0f);
    juce::Path pendulum;
    pendulum.startNewSubPath (0.0f, 8.0f);
    pendulum.lineTo (7.0f, -9.0f);
    glyph.addPath (pendulum);
    // Scales about the origin first, then moves to the centre. The glyph is 30 units tall, from
    // -13 to 17, so a 100-pixel square button, with 2.8 pixels per unit, gets one of 84 pixels.
    glyph.applyTransform (juce::AffineTransform::scale (u).translated (c.x, c.y - 1.5f * u));
    if (metronomeOn)
    {
        g.setColour (theme.playColour());
        g.fillPath (glyph);
        return;
    }
    g.setColour (juce::Colour (0x80000000));
    g.fillPath (glyph, juce::AffineTransform::translation (0.5f, 1.0f));
    g.setColour (juce::Colour (0xffb4b4b4));
    g.fillPath (glyph);
    g.setColour (juce::Colour (0xff2a2d3c));
    g.strokePath (glyph, juce::PathStrokeType (1.2f));
}
} // namespace glimmerkey::editor
