#include "editor/header/BpmDisplay.h"

#include "editor/layout/HeaderLayout.h"

namespace glimmerkey::editor
{
void BpmDisplay::paint (juce::Graphics& g)
{
    const bool showsBeat = beat >= 0;
    g.setColour (juce::Colour (showsBeat ? 0xff334155 : 0xff1e293b));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (juce::jmax (8.0f, (float) getHeight() * 0.5f));
    g.drawFittedText (tempoDisplayText (dragging ? dragTempo : shownTempo) + " BPM", getLocalBounds(),
                      juce::Justification::centred, 1, 0.6f);
    if (! showsBeat)
        return;

    // One dot per beat of the bar (at most 16 fit), the heard one lit: the downbeat warm, the others white.
    const int dots = juce::jlimit (1, 16, beatsPerBar);
    const float size = 3.0f, gap = 2.0f;
    const float width = dots * size + (dots - 1) * gap;
    const float x0 = ((float) getWidth() - width) * 0.5f;
    const float y = (float) getHeight() - size - 3.0f;
    for (int i = 0; i < dots; ++i)
    {
        const bool heard = i == beat % dots;
        g.setColour (heard ? juce::Colour (beat == 0 ? 0xfffbbf24 : 0xffffffff) : juce::Colours::white.withAlpha (0.25f));
        g.fillEllipse (x0 + i * (size + gap), y, size, size);
    }
}
} // namespace glimmerkey::editor
