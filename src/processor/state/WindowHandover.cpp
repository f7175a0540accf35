#include "processor/state/WindowHandover.h"

#include <juce_events/juce_events.h>

namespace glimmerkey::processor::state
{
void WindowHandover::install (std::function<void()> h)
{
    handOver = std::move (h);
}

void WindowHandover::runOnMessageThread()
{
    // Only the message thread reads or changes `handOver` and `running`: another thread never
    // touches them, so they need no lock.
    if (! juce::MessageManager::existsAndIsCurrentThread() || running || ! handOver)
        return;
    running = true;
    const juce::ScopeGuard notRunning { [this] { running = false; } };
    handOver();
}
} // namespace glimmerkey::processor::state
