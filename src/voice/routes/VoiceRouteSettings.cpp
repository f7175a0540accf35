/*
 * Saves the route values and the two list texts to XML and restores them, changing only what the
 * element holds. Route values go straight to and from the engine's atomics, while the list texts
 * are guarded by a mutex. Restoring a list also raises a flag that its taker clears.
 */
#include "voice/routes/VoiceRouteSettings.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
// Indexed by route kind, so the order must match the engine's arrays. The names are also the keys
// in saved states: a renamed route would no longer be found in an older one.
constexpr const char* names[routeCount] = { "loud", "mouth", "jaw", "tongue", "noise", "pitch",
                                            "growl", "reso", "bend", "clip", "punch" };
} // namespace

const char* VoiceRouteSettings::routeName (int kind) noexcept
{
    return names[std::clamp (kind, 0, (int) routeCount - 1)];
}

std::unique_ptr<juce::XmlElement> VoiceRouteSettings::writeVoiceRoutes() const
{
    auto element = std::make_unique<juce::XmlElement> ("VoiceRoutes");
    for (int k = 0; k < routeCount; ++k)
    {
        auto* r = element->createNewChildElement ("R");
        r->setAttribute ("n", names[k]);
        r->setAttribute ("on", engine.routeOn[(size_t) k].load() ? 1 : 0);
        r->setAttribute ("t", engine.routeTarget[(size_t) k].load());
        r->setAttribute ("s", (double) engine.routeSmooth[(size_t) k].load());
    }
    // The lock covers only the list texts; the route values above are loaded one by one, so a
    // change during a save can land between them.
    const std::lock_guard<std::mutex> guard (listsLock);
    element->setAttribute ("slots", slots);
    element->setAttribute ("spacing", spacing);
    return element;
}

void VoiceRouteSettings::readVoiceRoutes (const juce::XmlElement& element)
{
    for (int k = 0; k < routeCount; ++k)
    {
        const juce::XmlElement* route = nullptr;
        // Matched by name, so the order of the children does not matter; of two with the same
        // name, the first counts.
        for (auto* child : element.getChildWithTagNameIterator ("R"))
            if (child->getStringAttribute ("n") == names[k])
            {
                route = child;
                break;
            }
        if (route == nullptr)
            continue;
        if (route->hasAttribute ("on"))
            engine.routeOn[(size_t) k].store (platform::CheckedNumbers::intAttribute (*route, "on") != 0);
        if (route->hasAttribute ("t"))
        {
            // A target becomes a MIDI data byte: anything outside 0..127 would make a broken message.
            const int t = platform::CheckedNumbers::intAttribute (*route, "t");
            // For example, -5 becomes -1 and 200 becomes 127.
            engine.routeTarget[(size_t) k].store (t < 0 ? -1 : std::min (t, 127));
        }
        if (route->hasAttribute ("s"))
        {
            const double s = platform::CheckedNumbers::doubleAttribute (*route, "s");
            // Clamping would let a NaN through, so a value that is not finite leaves the old
            // smoothing in place.
            if (std::isfinite (s))
                engine.routeSmooth[(size_t) k].store ((float) std::clamp (s, 0.0, 1.0));
        }
    }
    const std::lock_guard<std::mutex> guard (listsLock);
    if (element.hasAttribute ("slots"))
        slots = element.getStringAttribute ("slots");
    if (element.hasAttribute ("spacing"))
        spacing = element.getStringAttribute ("spacing");
    // Raised after the texts are stored, so whoever takes the flag then reads the restored lists.
    if (element.hasAttribute ("slots") || element.hasAttribute ("spacing"))
        listsRestored.store (true);
}

juce::String VoiceRouteSettings::routeSlots() const
{
    const std::lock_guard<std::mutex> guard (listsLock);
    return slots;
}

juce::String VoiceRouteSettings::routeSpacing() const
{
    const std::lock_guard<std::mutex> guard (listsLock);
    return spacing;
}

// Leaves the restored flag alone, so a list set here is not reported as coming from a saved state.
void VoiceRouteSettings::setRouteSlots (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (listsLock);
    slots = text;
}

void VoiceRouteSettings::setRouteSpacing (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (listsLock);
    spacing = text;
}
} // namespace glimmerkey::voice
