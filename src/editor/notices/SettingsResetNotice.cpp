/*
 * Draws a notice card with an OK button and works out where it lies in the window. Giving the card
 * its bounds runs resized(), which places the button, and paint() then fits the text to the left
 * of that button.
 */
#include "editor/notices/SettingsResetNotice.h"

#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
SettingsResetNotice::SettingsResetNotice (const juce::String& text, float uiScale) : detail (text), scale (juce::jmax (0.5f, uiScale))
{
    ok.setColour (juce::TextButton::buttonColourId, juce::Colour (0xfff59e0b));
    ok.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff111827));
    ok.setTooltip ("I have read it: close this notice");
    // Calling an empty std::function would throw, so OK does nothing until onRead is set.
    ok.onClick = [this] {
        if (onRead)
            onRead();
    };
    addAndMakeVisible (ok);
    setWantsKeyboardFocus (false);
}

juce::Rectangle<int> SettingsResetNotice::boundsIn (juce::Rectangle<int> window, float uiScale)
{
    // The same floor as in the constructor, so the card and its contents are sized alike.
    const float s = juce::jmax (0.5f, uiScale);
    // At scale 1 a 1000 x 700 window gives a 560 x 58 card at (220, 636). A window 400 wide leaves
    // 12 free on each side, and one under 24 wide gives a width of 0, not a negative one.
    const int w = juce::jmax (0, juce::jmin (window.getWidth() - 24, juce::roundToInt (560.0f * s)));
    const int h = juce::roundToInt (58.0f * s);
    // At the foot of the window: the header's controls stay reachable, and a first-run dialog
    // (centred) keeps its answers clear of it.
    return { window.getCentreX() - w / 2, window.getBottom() - h - juce::roundToInt (6.0f * s), w, h };
}

void SettingsResetNotice::resized()
{
    const int b = juce::roundToInt (26.0f * scale);
    ok.setBounds (getWidth() - juce::roundToInt (64.0f * scale), (getHeight() - b) / 2, juce::roundToInt (52.0f * scale), b);
}

void SettingsResetNotice::paint (juce::Graphics& g)
{
    const auto card = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (0xf21a1408));
    g.fillRoundedRectangle (card, 7.0f * scale);
    g.setColour (juce::Colour (0xfff59e0b));
    g.drawRoundedRectangle (card, 7.0f * scale, juce::jmax (1.0f, 1.5f * scale));
    const float pad = 12.0f * scale;
    const float textRight = (float) ok.getX() - 8.0f * scale;
    g.setColour (juce::Colour (0xfffbbf24));
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText (title, juce::Rectangle<float> (pad, 6.0f * scale, textRight - pad, 18.0f * scale), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffe5e7eb));
    g.setFont (uikit::uiFont (10.5f));
    g.drawFittedText (detail, juce::Rectangle<float> (pad, 25.0f * scale, textRight - pad, 28.0f * scale).toNearestInt(),
                      juce::Justification::topLeft, 2);
}
} // namespace glimmerkey::editor
