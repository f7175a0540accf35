#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** Where a note's pressure, slide or pan curve may turn, for a painter that follows its straight
    stretches instead of every pixel column: a crowd of long curves then costs what their points
    do, not what their widths add up to. Times are the note's own (0..1). */
namespace curveturns
{
/** Whether the curve between points `p` and `q` runs straight (no handle bends it). */
bool straightBetween (const model::AutomationPoint& p, const model::AutomationPoint& q) noexcept;

/** The first point of `points` (sorted by time) later than note time `t`, by the model's own
    rule (`model::firstPointAfter`). */
std::vector<model::AutomationPoint>::const_iterator firstAfter (const std::vector<model::AutomationPoint>& points, double t);

/** Whether `points` run straight around note time `t` (before the first point and after the
    last they are flat). */
bool straightAround (const std::vector<model::AutomationPoint>& points, double t);

/** Whether the note has an LFO of curve `kind` that plays (one with points). */
bool anyLfo (const model::NoteData& note, int kind) noexcept;

/** Where the curve of `kind` may turn next after `t`: its next point, an LFO's start or end, or
    a point of the LFO playing; `to` when none comes before it. */
double nextTurn (const model::NoteData& note, int kind, double t, double to);

/** Whether the curve of `kind` runs straight around `t`, a time with no turn near it: the
    points of the LFO playing there or the note's own. */
bool straightAt (const model::NoteData& note, int kind, double t);
} // namespace curveturns
} // namespace glimmerkey::pianoroll
