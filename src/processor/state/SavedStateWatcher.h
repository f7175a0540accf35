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
    summary of the saved state (the sequence's note and lane versions, its states, the root values,
    the macro mappings, the mixer's settings and which plug-ins are hosted, the window's values)
    with the summary at the last announcement or restore; any edit in between is announced once.
    Edits the summary does not see (the window's lists, the playlist) call markChanged. A restore
    resets the baseline: the host has just given that state.

    The same looks count the changes for the stand-alone app, which keeps its state itself: one
    counter for the sketch (everything saved but the window's values, the tempo included, which in
    the app is the user's own) and one for the window's values (scroll, zoom, tools), so a scroll
    does not make it write the whole sketch. A restore counts as a change of both: what the app
    keeps is then the restored state. */
class SavedStateWatcher : private juce::Timer
{
public:
    /** What decides whether the saved state changed. */
    struct Summary
    {
        std::uint64_t notesVersion = 0, lanesVersion = 0;
        std::shared_ptr<const void> states; ///< kept, so a new list never reuses its address
        juce::String values;                ///< the root values apart from the window's, and the mappings, as text
        juce::String parts;                 ///< the mixer's settings and the hosted plug-ins' loads, as text
        juce::String view;                  ///< the window's saved values as text
        juce::String tempo;                 ///< the saved tempo: a host's own in a host, the user's in the app

        /** Everything but the window's values. */
        bool sameSketch (const Summary& o) const
        {
            return notesVersion == o.notesVersion && lanesVersion == o.lanesVersion && states == o.states && values == o.values
                   && parts == o.parts && tempo == o.tempo;
        }
        /** Everything but the tempo, which a host owns. */
        bool sameForHost (const Summary& o) const
        {
            return notesVersion == o.notesVersion && lanesVersion == o.lanesVersion && states == o.states && values == o.values
                   && parts == o.parts && view == o.view;
        }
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

    /** Any thread: raised by each look that found the sketch changed (everything but the
        window's values), and by each restore. */
    std::uint64_t sketchGeneration() const noexcept { return sketchChanges.load(); }
    /** Any thread: raised by each look that found the window's values changed, and by each restore. */
    std::uint64_t viewGeneration() const noexcept { return viewChanges.load(); }

private:
    void timerCallback() override { checkNow(); }

    std::function<Summary()> summarise;
    std::function<void()> announce;
    Summary baseline;
    bool hasBaseline = false;
    std::atomic<bool> explicitChange { false };
    std::atomic<std::uint64_t> sketchChanges { 0 }, viewChanges { 0 };
};
} // namespace glimmerkey::processor::state
