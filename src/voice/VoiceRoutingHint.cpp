/*
 * Builds the advice from a send phrase naming the bus letter, which each host's wording embeds;
 * the one-argument overload looks up the running host and passes it on.
 */
#include "voice/VoiceRoutingHint.h"

namespace glimmerkey::voice
{
juce::String voiceRoutingHint (int bus, platform::HostKind host)
{
    // The clamp comes before the letter is formed: bus 2 gives C, while -1 gives A and 12 gives H.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 7, bus)));
    const auto send = "Glimmerkey Audio Send on bus " + letter;
    using platform::HostKind;
    switch (host)
    {
        case HostKind::flStudio: return "Add " + send + " to your mic's mixer track";
        case HostKind::garageBand: return "Add " + send + " to your mic track";
        case HostKind::logic: return "Side Chain menu (top of this window) -> your mic track, or " + send;
        case HostKind::abletonLive: return "Audio From on this device (if shown) -> your mic track, or " + send;
        case HostKind::reaper: return "Send your mic track here (input pins 1/2), or " + send;
        case HostKind::bitwig:
        case HostKind::cubase:
        case HostKind::vstBridge:
        case HostKind::nuendo:
        case HostKind::studioOne:
            return "Route your mic into this instrument's side-chain input if your host offers one, or " + send;
        case HostKind::other: break;
    }
    // Reached through the break for other, and by a host value that has no case above.
    return "Side-chain your mic into this instrument if your host offers it, or add " + send;
}

juce::String voiceRoutingHint (int bus)
{
    return voiceRoutingHint (bus, platform::currentHost());
}
} // namespace glimmerkey::voice
