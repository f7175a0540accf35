/*
 * Builds and paints the label of the output-mode pill. The values set from outside are split into
 * text runs by one function, which both the painter and the plain-text label use, so the two can't
 * disagree. Painting measures the runs first and then draws them side by side around the pill's
 * centre.
 */
#include "editor/header/OutputModePill.h"

#include "editor/header/HeaderBox.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
// The order of the tests is the priority: short form, pitch wheel, multi-channel, master range,
// plain MPE. A master range of 2 is therefore not shown while multiChannel is on.
std::vector<OutputModePill::Run> OutputModePill::runsFor (const OutputModeValues& v, bool shortForm)
{
    const auto st = [] (int range) { return juce::String (range) + "st"; };
    if (shortForm)
        return { { st (v.bendRange), 1.0f } };
    // The multi-channel switch only changes MPE output; the pitch wheel names itself first.
    if (v.pitchWheel)
        return { { "PW: ", 1.0f }, { st (v.bendRange), 1.0f } };
    if (v.multiChannel)
        return { { "MULTI " + juce::String (v.firstChannel) + "-" + juce::String (v.lastChannel) + ": ", 1.0f }, { st (v.bendRange), 1.0f } };
    if (v.masterRange > 0)
        return { { "PW: ", 0.62f }, { st (v.masterRange), 0.62f }, { "   MPE: ", 1.0f }, { st (v.bendRange), 1.0f } };
    return { { "MPE: ", 1.0f }, { st (v.bendRange), 1.0f } };
}

juce::String OutputModePill::textFor (const OutputModeValues& values, bool shortForm)
{
    juce::String text;
    for (const auto& run : runsFor (values, shortForm))
        text << run.text;
    return text;
}

void OutputModePill::setValues (const OutputModeValues& newValues)
{
    // Values are polled, so equal ones return early and cost no repaint.
    if (values == newValues)
        return;
    values = newValues;
    repaint();
}

void OutputModePill::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void OutputModePill::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const bool hovered = isMouseOver();
    const auto mode = values.pitchWheel ? juce::Colour (0xff22c55e) : theme.accent();
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    const auto shape = headerbox::boxShape (*this);
    const auto top = theme.buttonFill (juce::Colour (hovered ? 0xe8101820 : 0xe0080c14), hovered);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, box.getY(), theme.buttonEdge (juce::Colour (0xf0040810)), 0.0f, box.getBottom(), false));
    g.fillPath (shape);
    // Tests the resting fill, not the hovered one, so the top line doesn't switch between dark and
    // light as the mouse enters.
    const bool lightButtons = theme.buttonFill (juce::Colour (0xe0080c14), false).getBrightness() > 0.5f;
    g.setColour (juce::Colour (lightButtons ? 0x10000000 : 0x15ffffff));
    g.fillRect (4.5f, 0.5f, (float) getWidth() - 12.0f, 1.0f);
    g.setColour (mode.withAlpha (hovered ? 0.7f : 0.5f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    const float a = hovered ? 1.0f : 0.85f;
    const auto font = uikit::uiCondensedFontSemiBold (15.0f);
    g.setFont (font);
    const auto runs = runsFor (values, shortForm);
    float total = 0.0f;
    for (const auto& run : runs)
        total += font.getStringWidthFloat (run.text);
    float x = (float) getWidth() / 2.0f - total / 2.0f;
    for (const auto& run : runs)
    {
        const float w = font.getStringWidthFloat (run.text);
        // The run's share multiplies the pill's alpha: a 0.62 run is drawn at about 0.53 at rest
        // and 0.62 when hovered.
        g.setColour (mode.withAlpha (a * run.alpha));
        // The extra pixel of width leaves room for rounding at the run's edge; x still advances by
        // the measured width, so no gap builds up.
        g.drawText (run.text, juce::Rectangle<float> (x, 0.0f, w + 1.0f, (float) getHeight()), juce::Justification::centredLeft, false);
        x += w;
    }
}
} // namespace glimmerkey::editor
