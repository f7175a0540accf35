/*
 * Guards a hosted instrument with three atomics instead of a lock: callers announce themselves,
 * and closing clears the instrument before it looks for them.
 */
#include "hosting/AudioGate.h"

#include "platform/Clock.h"

#include <thread>

namespace glimmerkey::hosting
{
juce::AudioProcessor* AudioGate::enter() noexcept
{
    for (;;)
    {
        auto* instance = activeInstance.load();
        inFlightInstance.exchange (instance);
        // A gate that changed since the first load means another round, so a closed gate ends with
        // null published and returned.
        if (activeInstance.load() == instance)
            return instance;
    }
}

juce::AudioProcessor* AudioGate::enterShared() noexcept
{
    // Counted before the gate is read, so a closing thread cannot miss this caller.
    sharedCallers.fetch_add (1);
    auto* instance = activeInstance.load();
    if (instance == nullptr)
        sharedCallers.fetch_sub (1);
    return instance;
}

bool AudioGate::closeAndWait (int timeoutMs) noexcept
{
    // The gate stays closed even after a timeout.
    activeInstance.exchange (nullptr);
    const auto limit = (std::uint32_t) juce::jmax (0, timeoutMs);
    const auto start = platform::Clock::nowMs();
    while (inFlightInstance.load() != nullptr || sharedCallers.load() != 0)
    {
        const auto elapsed = platform::Clock::elapsedMs (start, platform::Clock::nowMs());
        if (elapsed >= limit)
            return false;
        if (elapsed < 6)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace glimmerkey::hosting
