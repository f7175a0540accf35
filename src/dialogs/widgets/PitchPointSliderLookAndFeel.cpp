/*
 * Draws a one-thumb slider from the position handed in, painting back to front so that each layer
 * covers part of the one before it. The accent is fetched once per draw, and two helpers derive
 * the thumb's light top and dark bottom from it.
 */
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"

#include "prefs/ThemeStore.h"

namespace glimmerkey::dialogs
{
namespace
{
// Divides each channel's distance to 255 by 1 + k, so for a k of zero or more it can't overflow:
// 100 becomes 131 at k = 0.25 and 151 at k = 0.5, while 255 stays 255.
juce::Colour lightened (juce::Colour c, float k)
{
    const auto up = [k] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / (1.0f + k)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

juce::Colour darkened (juce::Colour c)
{
    const auto down = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.8f); };
    return juce::Colour (down (c.getRed()), down (c.getGreen()), down (c.getBlue()), c.getAlpha());
}
} // namespace

void PitchPointSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto accent = themes.accent();
    const float cy = (float) y + (float) height / 2.0f;
    const bool pressed = slider.isMouseButtonDown();

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
    g.fillRoundedRectangle ((float) x, cy - 0.5f, (float) width, 1.0f, 0.5f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x8c));
    // A position left of x would give a negative width, so the width is held at zero.
    g.fillRoundedRectangle ((float) x, cy - 0.5f, juce::jmax (0.0f, sliderPos - (float) x), 1.0f, 0.5f);
    if (pressed)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (sliderPos - 5.0f, cy - 10.4f, 10.0f, 20.8f, 4.0f);
    }
    // The shadow has the thumb's size, moved 0.6 px right and 0.9 px down, and is drawn first so
    // that only its edge shows.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.fillRoundedRectangle (sliderPos - 1.9f, cy - 7.1f, 5.0f, 16.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (lightened (accent, pressed ? 0.5f : 0.25f), sliderPos, cy - 8.0f,
                                             darkened (accent), sliderPos, cy + 8.0f, false));
    g.fillRoundedRectangle (sliderPos - 2.5f, cy - 8.0f, 5.0f, 16.0f, 2.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    g.fillRect (juce::Rectangle<float> (sliderPos - 1.5f, cy - 7.0f, 3.0f, 1.2f));
}
} // namespace glimmerkey::dialogs
