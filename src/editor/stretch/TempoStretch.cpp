#include "editor/stretch/TempoStretch.h"

#include "processor/triggers/TriggerCue.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
template <typename Point>
void stretchPoints (std::vector<Point>& points, double f) noexcept
{
    for (auto& p : points)
    {
        p.time = TempoStretch::beat (p.time, f);
        p.handleInX *= f;
        p.handleOutX *= f;
    }
}
} // namespace

double TempoStretch::factor (double fromBpm, double toBpm) noexcept
{
    const double f = toBpm / fromBpm;
    return std::isfinite (f) && f > 0.0 && std::abs (f - 1.0) >= 1e-9 ? f : 1.0;
}

void TempoStretch::stretchNote (model::NoteData& note, double f) noexcept
{
    note.startBeat = beat (note.startBeat, f);
    note.lengthBeats = std::max (note.lengthBeats * f, shortestNote);
    if (note.curveOriginBeat >= 0.0)
        note.curveOriginBeat = beat (note.curveOriginBeat, f);
}

void TempoStretch::stretchLane (model::CCAutomationLane& lane, double f) noexcept
{
    stretchPoints (lane.points, f);
    for (auto& lfo : lane.lfos)
    {
        lfo.startTime = beat (lfo.startTime, f);
        lfo.endTime = beat (lfo.endTime, f);
        stretchPoints (lfo.shapePoints, f);
    }
}

void TempoStretch::stretchCue (processor::TriggerCue& cue, double f) noexcept
{
    cue.beat = beat (cue.beat, f);
    if (cue.endBeat > 0.0)
        cue.endBeat = beat (cue.endBeat, f);
    if (cue.loopBack >= 0.0)
        cue.loopBack = beat (cue.loopBack, f);
    if (cue.loopDur > 0.0)
        cue.loopDur *= f;
}
} // namespace glimmerkey::editor
