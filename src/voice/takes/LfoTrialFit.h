#pragma once

#include "model/NoteData.h"
#include "voice/takes/LfoRenderer.h"

#include <optional>
#include <vector>

namespace glimmerkey::voice
{
/** The lists one thread's trial fits reuse from shape to shape. */
struct LfoTrialFitRoom
{
    std::vector<model::PitchPoint> rendering; ///< the last trial's rendering, whole when it fitted
    std::vector<model::PitchPoint> aligned, settled;
};

/** How closely an LFO rendered on the curve `base` follows a take: the RMS difference at the
    take's points `first`..`last` that lie in the LFO's range (`count` of them), walked in order.
    None when the rendering has two points or fewer, or once the sum of squares shows the error
    reaches `limit`: the rendering stops there, so a shape that cannot beat the best so far costs
    only the points it took to tell. Otherwise the error, with the whole rendering in
    `room.rendering`, the same as rendering it first and then comparing. */
std::optional<double> trialLfoFit (const model::PitchLfo& lfo, const LfoPhasePlan& plan,
                                   const std::vector<model::PitchPoint>& base,
                                   const std::vector<model::PitchPoint>& take, int first, int last, int count,
                                   double limit, LfoTrialFitRoom& room);
} // namespace glimmerkey::voice
