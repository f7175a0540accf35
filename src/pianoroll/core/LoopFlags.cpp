#include "pianoroll/core/LoopFlags.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTimeline.h"

#include <cmath>

namespace glimmerkey::pianoroll::loopflags
{
namespace
{
constexpr double noEnd = 999999.0;
}

bool visible (const RollContext& context) noexcept
{
    const auto& time = context.state.time;
    return time.loopEndManual || ! time.loopMarkersGhosted;
}

double lastBarEnd (const RollContext& context)
{
    return timeline::lastBarEndBeat (context.state.time, context.model.notes(), 0.0);
}

double loopOrSongEnd (const RollContext& context)
{
    return timeline::loopEndOrLastBarEnd (context.state.time, context.model.notes());
}

double playbackEnd (const RollContext& context)
{
    return context.state.time.loopMarkersGhosted ? noEnd : loopOrSongEnd (context);
}

double endFlagBeat (const RollContext& context)
{
    // Markers set: the end flag shows at the loop's end even while looping is off (dimmed), and
    // dragging it switches the loop on.
    const auto& time = context.state.time;
    if (time.loopEndManual && time.loopEnd > 0.0)
        return time.loopEnd;
    return time.hostLoop ? lastBarEnd (context) : playbackEnd (context);
}

float endFlagX (const RollContext& context)
{
    return context.surface.geometry().beatToX (endFlagBeat (context));
}

float startFlagX (const RollContext& context)
{
    return context.surface.geometry().beatToX (context.state.time.loopStart);
}

void set (const RollContext& context, double start, double end)
{
    auto& time = context.state.time;
    start = std::isfinite (start) ? juce::jmax (0.0, start) : 0.0;
    end = std::isfinite (end) ? juce::jmax (end, start + 1.0) : start + 1.0;
    time.loopStart = start;
    time.loopEnd = end;
    time.loopEndManual = true;
    time.loopMarkersGhosted = false;
    context.showToast ("Loop " + juce::String (start, 2) + " - " + juce::String (end, 2) + " b", 1500);
    context.host.repaintRoll();
}

void clear (const RollContext& context)
{
    auto& time = context.state.time;
    time.loopStart = 0.0;
    time.loopEnd = -1.0;
    time.loopEndManual = false;
    time.loopMarkersGhosted = true;
    context.showToast ("Loop markers cleared", 4000);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::loopflags
