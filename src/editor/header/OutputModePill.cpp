#include "editor/header/OutputModePill.h"

namespace glimmerkey::editor
{
juce::String OutputModePill::textFor (const OutputModeValues& v, bool shortForm)
{
    const auto st = [] (int range) { return juce::String (range) + "st"; };
    if (shortForm)
        return st (v.bendRange);
    if (v.multiChannel)
        return "MULTI " + juce::String (v.firstChannel) + "-" + juce::String (v.lastChannel) + ": " + st (v.bendRange);
    if (v.pitchWheel)
        return "PW: " + st (v.bendRange);
    if (v.masterRange >= 1)
        return "PW: " + st (v.masterRange) + "   MPE: " + st (v.bendRange);
    return "MPE: " + st (v.bendRange);
}

void OutputModePill::setValues (const OutputModeValues& newValues)
{
    if (values == newValues)
        return;
    values = newValues;
    repaint();
}

void OutputModePill::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), (float) getHeight() * 0.5f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (juce::jmax (8.0f, (float) getHeight() * 0.55f));
    g.drawFittedText (currentText(), getLocalBounds(), juce::Justification::centred, 1, 0.6f);
}
} // namespace glimmerkey::editor
