#include "processor/state/SavedStateWatcher.h"

namespace glimmerkey::processor::state
{
SavedStateWatcher::SavedStateWatcher (std::function<Summary()> s, std::function<void()> a)
    : summarise (std::move (s)), announce (std::move (a))
{
}

void SavedStateWatcher::start()
{
    rebaseline();
    startTimer (checkIntervalMs);
}

SavedStateWatcher::~SavedStateWatcher()
{
    stopTimer();
}

void SavedStateWatcher::rebaseline()
{
    baseline = summarise();
    hasBaseline = true;
    explicitChange.store (false);
}

void SavedStateWatcher::checkNow()
{
    if (! hasBaseline)
    {
        // The first look only learns the state: nothing has been edited yet.
        rebaseline();
        return;
    }
    auto now = summarise();
    const bool marked = explicitChange.exchange (false);
    if (! marked && now == baseline)
        return;
    baseline = std::move (now);
    announce();
}
} // namespace glimmerkey::processor::state
