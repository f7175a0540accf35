#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::model
{
/** The curve becomes a flat line at `value` from 0 to 1, written in the room it has: new notes get
    three each, and a resize step makes the unedited curves of every note it stretches flat again. */
inline void makeFlatCurve (std::vector<AutomationPoint>& curve, double value)
{
    AutomationPoint from, to;
    from.value = to.value = value;
    to.time = 1.0;
    curve.resize (2);
    curve[0] = from;
    curve[1] = to;
}
} // namespace glimmerkey::model
