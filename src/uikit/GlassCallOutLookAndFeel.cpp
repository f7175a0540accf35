/*
 * Paints a call-out box as a dark vertical gradient with a thin outline, and scales its border
 * with the user's UI scale.
 */
#include "uikit/GlassCallOutLookAndFeel.h"

#include "prefs/Preferences.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::uikit
{
void GlassCallOutLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                                        const juce::Path& outline, juce::Image&)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0f0f14), 0.0f,
                                                       juce::Colour (0xff0a0a10), (float) box.getHeight()));
    g.fillPath (outline);
    g.setColour (juce::Colour (0xff3a3a48));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

int GlassCallOutLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    // The cast drops the fraction: a factor of 1.25 gives 11.25, so 11 pixels.
    return static_cast<int> (9.0f * preferences.uiScaleFactor());
}
} // namespace glimmerkey::uikit
