/*
 * Keeps its own copy of the last element read and hands the caller a separate copy on each write.
 */
#include "voice/VoiceRouteSettings.h"

std::unique_ptr<juce::XmlElement> VoiceRouteSettings::writeVoiceRoutes() const
{
    if (kept != nullptr)
        return std::make_unique<juce::XmlElement> (*kept);
    return std::make_unique<juce::XmlElement> ("VoiceRoutes");
}

void VoiceRouteSettings::readVoiceRoutes (const juce::XmlElement& element)
{
    kept = std::make_unique<juce::XmlElement> (element);
}
