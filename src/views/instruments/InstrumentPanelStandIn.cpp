/*
 * Fills the whole component with one dark colour and centres the title given at construction in
 * the top 30 units.
 */
#include "views/instruments/InstrumentPanelStandIn.h"

InstrumentPanelStandIn::InstrumentPanelStandIn (juce::String panelTitle) : title (std::move (panelTitle))
{
}

void InstrumentPanelStandIn::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111827));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawText (title, getLocalBounds().removeFromTop (30), juce::Justification::centred);
}
