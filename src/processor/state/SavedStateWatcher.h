#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace glimmerkey::processor::state
{
/** Tells the host when the state it would save has changed, so it asks before closing a project
    with unsaved sketch edits. On the message thread, a few times a second, it compares a cheap
    summary of the saved state (the sequence's note and lane versions, its states, the root values
    and the macro mappings) with the summary at the last announcement or restore; any edit in
    between is announced once. Edits the summary does not see (the window's lists, the playlist)
    call markChanged. A restore resets the baseline: the host has just given that state. */
class SavedStateWatcher : private juce::Timer
{
public:
    /** What decides whether the saved state changed. */
    struct Summary
    {
        std::uint64_t notesVersion = 0, lanesVersion = 0;
        std::shared_ptr<const void> states; ///< kept, so a new list never reuses its address
        juce::String values;                ///< the root values and mappings as text

        bool operator== (const Summary& o) const
        {
            return notesVersion == o.notesVersion && lanesVersion == o.lanesVersion && states == o.states && values == o.values;
        }
        bool operator!= (const Summary& o) const { return ! operator== (o); }
    };

    static constexpr int checkIntervalMs = 300;

    /** `summarise` runs on the message thread; `announce` tells the host (message thread). */
    SavedStateWatcher (std::function<Summary()> summarise, std::function<void()> announce);
    ~SavedStateWatcher() override;

    /** Learns the state as it is and starts checking (once its owner is whole). */
    void start();

    /** Any thread, lock-free: an edit the summary cannot see changed the saved state. */
    void markChanged() noexcept { explicitChange.store (true); }

    /** Message thread: the state as it is now is the host's (after a restore). */
    void rebaseline();

    /** Message thread: announces when the state changed since the baseline (the timer's work). */
    void checkNow();

    /** Stops checking (the processor's teardown). */
    void stop() { stopTimer(); }

private:
    void timerCallback() override { checkNow(); }

    std::function<Summary()> summarise;
    std::function<void()> announce;
    Summary baseline;
    bool hasBaseline = false;
    std::atomic<bool> explicitChange { false };
};
} // namespace glimmerkey::processor::state
