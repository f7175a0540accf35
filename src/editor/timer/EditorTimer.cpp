#include "editor/timer/EditorTimer.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/TickStepRegistry.h"
#include "platform/TimeSource.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace glimmerkey::editor
{
EditorTimer::EditorTimer (EditorContext& context) : ctx (context), steps (shellTickSteps())
{
    for (auto& added : TickStepRegistry::instance().steps())
        steps.push_back (std::move (added));
    std::stable_sort (steps.begin(), steps.end(), [] (const TickStep& a, const TickStep& b) { return a.order < b.order; });
}

EditorTimer::~EditorTimer()
{
    stopTimer();
}

void EditorTimer::start()
{
    startTimer (33);
}

void EditorTimer::stop()
{
    stopTimer();
}

void EditorTimer::tick()
{
    // While the performance trace is on, the tick times itself for it.
    const bool timed = ctx.state.overlays.perfOverlayOn;
    const double startMs = timed ? juce::Time::getMillisecondCounterHiRes() : 0.0;
    TickContext tc { ctx, firstTick, ctx.services.clock.nowMs(), ctx.services.clock.nowSeconds() };
    for (auto& step : steps)
        if (! tc.firstTick || step.onFirstTick)
        {
            // A step that runs out of memory is skipped for this tick (it runs again on the next),
            // and the steps after it still run: the window goes on answering.
            try
            {
                step.run (tc);
            }
            catch (const std::bad_alloc&)
            {
                ctx.views.roll.refuseForLackOfMemory();
            }
        }
    firstTick = false;
    if (timed && ctx.state.overlays.perfOverlayOn)
        ctx.parts.perfTrace.recordTimerCallback (juce::Time::getMillisecondCounterHiRes() - startMs);
}

void EditorTimer::setWantedInterval (int intervalMs)
{
    if (! isTimerRunning())
        return;
    if (std::abs (getTimerInterval() - intervalMs) > 5)
        startTimer (intervalMs);
}

std::vector<juce::String> EditorTimer::stepNames() const
{
    std::vector<juce::String> names;
    for (const auto& s : steps)
        names.push_back (s.name);
    return names;
}
} // namespace glimmerkey::editor
