#include "editor/header/MetronomeButton.h"

namespace glimmerkey::editor
{
void MetronomeButton::paint (juce::Graphics& g)
{
    HeaderButton::paint (g);
    const double now = clock ? clock() : juce::Time::getMillisecondCounterHiRes();
    if (! isFlashing (now))
        return;
    const auto fade = (float) (1.0 - (now - lastTickMs) / flashMs);
    g.setColour (juce::Colour (downbeat ? 0xfffbbf24 : 0xffffffff).withAlpha ((downbeat ? 0.75f : 0.5f) * fade));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
}
} // namespace glimmerkey::editor
