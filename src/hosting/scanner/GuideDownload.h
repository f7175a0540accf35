#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace glimmerkey::hosting
{
/** Fetching the synth-guide table. Its texts are shown to the user and decide columns, so it comes
    over HTTPS (plain HTTP only from this machine), and a reply is read up to a cap: a table is
    some tens of kilobytes, and a larger reply is refused whole rather than cut. */
struct GuideDownload
{
    static constexpr int connectionTimeoutMs = 3000;

    /** HTTPS anywhere, or HTTP to a loopback address. */
    static bool isAllowedAddress (const juce::String& address);

    /** Connects and reads the whole reply as text. False for a failed connection, a status other
        than 200, an empty or oversized reply, or when `closing` was set meanwhile. */
    static bool fetch (juce::WebInputStream& stream, const std::atomic<bool>& closing, juce::String& body);
};
} // namespace glimmerkey::hosting
