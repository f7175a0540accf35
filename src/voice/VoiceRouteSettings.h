#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The voice-to-MIDI routes the processor saves with its state. Until the routes are built, a
    restored "VoiceRoutes" element is kept and written back unchanged, so nothing is lost on a
    round trip. Message thread. */
class VoiceRouteSettings
{
public:
    /** The "VoiceRoutes" element (an empty one when nothing was restored). */
    std::unique_ptr<juce::XmlElement> writeVoiceRoutes() const;
    void readVoiceRoutes (const juce::XmlElement& element);

private:
    std::unique_ptr<juce::XmlElement> kept;
};
