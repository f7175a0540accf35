#include "views/automation/AutomationSidePanel.h"

AutomationSidePanel::AutomationSidePanel() = default;

void AutomationSidePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0d1424));
}
