#include "processor/state/SavedStateWatcher.h"

#include <new>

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
    // The timer's look comes from the message loop, where an exception would end the app with
    // every unsaved change. One without the memory for its summary has changed nothing yet (the
    // baseline and a marked change wait), so the next look, a moment later, sees the same edits.
    Summary now;
    try
    {
        if (! hasBaseline)
        {
            // The first look only learns the state: nothing has been edited yet.
            rebaseline();
            return;
        }
        now = summarise();
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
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
