#include "processor/MessageThreadHandoffs.h"

#include <new>

namespace glimmerkey::processor
{
MessageThreadHandoffs::~MessageThreadHandoffs()
{
    stopTimer();
}

void MessageThreadHandoffs::add (const juce::String& name, std::function<void()> step)
{
    steps.push_back ({ name, std::move (step) });
}

void MessageThreadHandoffs::runAll()
{
    // One step short of memory (a pending merge copying a big sketch) does not hold back the
    // others: recorded notes still reach the sketch and snapshots are still reclaimed.
    bool outOfMemory = false;
    for (auto& step : steps)
    {
        try
        {
            step.run();
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
    }
    if (outOfMemory)
        throw std::bad_alloc();
}

void MessageThreadHandoffs::timerCallback()
{
    try
    {
        runAll();
    }
    catch (const std::bad_alloc&)
    {
        // Out of the timer it would end the host. Each step is tried again on the next tick.
    }
}

void MessageThreadHandoffs::start()
{
    started = true;
    if (windows == 0)
        startTimer (intervalMs);
}

void MessageThreadHandoffs::stop()
{
    started = false;
    stopTimer();
}

void MessageThreadHandoffs::attachWindow()
{
    ++windows;
    stopTimer();
}

void MessageThreadHandoffs::detachWindow()
{
    windows = juce::jmax (0, windows - 1);
    if (windows == 0 && started)
        startTimer (intervalMs);
}

juce::StringArray MessageThreadHandoffs::stepNames() const
{
    juce::StringArray names;
    for (const auto& step : steps)
        names.add (step.name);
    return names;
}
} // namespace glimmerkey::processor
