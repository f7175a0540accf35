#include "editor/header/BpmDisplay.h"

#include "editor/layout/HeaderLayout.h"

namespace glimmerkey::editor
{
void BpmDisplay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (clickBeat >= 0 ? 0xff334155 : 0xff1e293b));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (juce::jmax (8.0f, (float) getHeight() * 0.5f));
    g.drawFittedText (tempoDisplayText (dragging ? dragTempo : shownTempo) + " BPM", getLocalBounds(),
                      juce::Justification::centred, 1, 0.6f);
}
} // namespace glimmerkey::editor
