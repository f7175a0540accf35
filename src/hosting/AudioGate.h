#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace glimmerkey::hosting
{
/** Lets the audio thread call a hosted instrument without ever waiting for the message thread.
    The audio thread publishes the instrument it is about to call and rechecks the gate; the
    message thread closes the gate and waits (bounded) until no call is in flight. Every exchange
    is sequentially consistent: a call either sees the gate closed or is seen by the wait.

    Parameter values forwarded from any thread (host automation of the macros) use a separate
    count of callers, so they never disturb the audio thread's own in-flight mark. */
class AudioGate
{
public:
    /** Audio thread: the instrument it may call now (null when the gate is closed), published as
        in flight. Must be followed by leave(), whatever the result. */
    juce::AudioProcessor* enter() noexcept;
    void leave() noexcept { inFlightInstance.exchange (nullptr); }

    /** Any thread: like enter() for a short call that may overlap the audio thread's. Returns null
        (and counts nothing) when the gate is closed; otherwise leaveShared() must follow. */
    juce::AudioProcessor* enterShared() noexcept;
    void leaveShared() noexcept { sharedCallers.fetch_sub (1); }

    /** Message thread. */
    void open (juce::AudioProcessor* instance) noexcept { activeInstance.exchange (instance); }

    /** Closes the gate and waits until no call is in flight, at most `timeoutMs` (0 or less: no
        wait). False when a call was still in flight at the deadline. */
    bool closeAndWait (int timeoutMs) noexcept;

    juce::AudioProcessor* inFlight() const noexcept { return inFlightInstance.load(); }
    bool hasSharedCallers() const noexcept { return sharedCallers.load() != 0; }
    bool isOpen() const noexcept { return activeInstance.load() != nullptr; }

private:
    std::atomic<juce::AudioProcessor*> activeInstance { nullptr };
    std::atomic<juce::AudioProcessor*> inFlightInstance { nullptr };
    std::atomic<int> sharedCallers { 0 };
};
} // namespace glimmerkey::hosting
