#include "editor/news/WhatsNewDialog.h"

namespace glimmerkey::editor
{
WhatsNewDialog::WhatsNewDialog (bool hasUnseenNews, juce::String versionText)
    : unseen (hasUnseenNews), version (std::move (versionText))
{
    setWantsKeyboardFocus (true);
}

void WhatsNewDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.drawText ("What's new in " + version, getLocalBounds().withSizeKeepingCentre (400, 40), juce::Justification::centred);
}

void WhatsNewDialog::mouseUp (const juce::MouseEvent&)
{
    if (onClose)
        onClose();
}
} // namespace glimmerkey::editor
