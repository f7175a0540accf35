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
    ++sketchChanges;
    ++viewChanges;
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
    if (marked || ! now.sameSketch (baseline))
        ++sketchChanges;
    if (now.view != baseline.view)
        ++viewChanges;
    const bool announced = marked || ! now.sameForHost (baseline);
    baseline = std::move (now);
    if (announced)
        announce();
}
} // namespace glimmerkey::processor::state
