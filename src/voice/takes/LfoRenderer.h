#pragma once

#include "model/NoteData.h"

#include <functional>
#include <vector>

namespace glimmerkey::voice
{
/** Most points one LFO renders; an LFO that would make more (a cycle count from a file, say)
    renders nothing rather than exhausting memory. */
constexpr size_t maxRenderedLfoPoints = 262144;

/** The pitch points one pitch LFO generates over its range: its shape repeated for its cycles, spaced
    by the speed envelope, scaled by depth and depth envelope, riding on `base` (note time to
    semitones) or, without it, on the line from the start to the end pitch (flat at the start pitch
    in perpendicular mode). Empty when the LFO is degenerate or too large to render. */
std::vector<model::PitchPoint> renderLfoToPitchPoints (const model::PitchLfo& lfo,
                                                       std::function<double (double)> base = {});

/** What rendering an LFO needs from its cycles, sync mode and speed envelope alone, whatever its
    shape, depth or range: the phase reached at each step of the speed envelope. A search that
    renders one LFO in several trial shapes works it out once; planning again reuses the table's
    room. */
class LfoPhasePlan
{
public:
    /** Plans for the LFO's cycles, sync mode and speed points. */
    void plan (const model::PitchLfo& lfo);

private:
    friend struct LfoRendering;
    bool usable = false;
    int mode = 0;
    int steps = 0;               ///< N: steps of the phase table
    double baseCycles = 0.0;     ///< e
    double phaseOffset = 0.0;    ///< f
    double totalPhase = 0.0;     ///< T
    bool speedVaries = false;
    std::vector<double> phase;   ///< steps + 1 entries
};

/** As renderLfoToPitchPoints riding on the pitch curve of `basePoints`, for an LFO whose cycles,
    sync mode and speed points are those `plan` was made for; the points are written into `out`
    (its room reused), `aligned` is room for the shape when phase alignment adds points to it. */
void renderLfoOnCurve (const model::PitchLfo& lfo, const LfoPhasePlan& plan,
                       const std::vector<model::PitchPoint>& basePoints, std::vector<model::PitchPoint>& out,
                       std::vector<model::PitchPoint>& aligned);

/** Sees the points of a rendering in order while it is made, each once nothing later can change
    it: as it will stand in the rendering (its handles limited, points at the time of the one
    before it left out). Perpendicular LFOs are only seen whole: the rotation moves every point. */
class SettledLfoPoints
{
public:
    virtual ~SettledLfoPoints() = default;
    /** The next point of the rendering; false stops the rendering. */
    virtual bool settled (const model::PitchPoint& point) = 0;
};

/** renderLfoOnCurve, telling `watcher` of each point as it settles; false when the watcher
    stopped it, and `out` then holds only part of the rendering. The last point is not shown:
    it is only known once the whole rendering is. A rendering that ends with two points or fewer
    keeps every point, so the watcher may have been shown fewer points than it has. */
bool renderLfoOnCurve (const model::PitchLfo& lfo, const LfoPhasePlan& plan,
                       const std::vector<model::PitchPoint>& basePoints, std::vector<model::PitchPoint>& out,
                       std::vector<model::PitchPoint>& aligned, SettledLfoPoints& watcher);
} // namespace glimmerkey::voice
