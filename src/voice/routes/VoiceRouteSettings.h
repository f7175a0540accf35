#pragma once

#include "voice/engine/VoiceEngineSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace glimmerkey::voice
{
/** The voice engine's expression routes as the saved state keeps them: the "VoiceRoutes" element
    with each route's on flag, target and smoothing, and the editor's route-slot and route-spacing
    lists. Runs on whichever thread the host uses for state calls; the route values are atomics the
    analysis thread reads. */
class VoiceRouteSettings
{
public:
    /** The routes' names in the element, in the order of the route kinds. */
    static const char* routeName (int kind) noexcept;

    explicit VoiceRouteSettings (VoiceEngineSettings& engineSettings) : engine (engineSettings) {}

    std::unique_ptr<juce::XmlElement> writeVoiceRoutes() const;
    /** Missing routes and attributes keep their values; a target is clamped to a controller number
        or channel pressure (-1), a smoothing to 0..1. */
    void readVoiceRoutes (const juce::XmlElement& element);

    /** The editor's lists, kept as it wrote them. */
    juce::String routeSlots() const;
    juce::String routeSpacing() const;
    void setRouteSlots (const juce::String& text);
    void setRouteSpacing (const juce::String& text);
    /** True once after a saved state brought route lists (an open window then shows them). */
    bool takeRestoredLists() noexcept { return listsRestored.exchange (false); }

private:
    VoiceEngineSettings& engine;
    mutable std::mutex listsLock;
    juce::String slots, spacing;
    std::atomic<bool> listsRestored { false };
};
} // namespace glimmerkey::voice
