#include "processor/MessageThreadHandoffs.h"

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
    for (auto& step : steps)
        step.run();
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
