#pragma once

#include "model/CurvePoints.h"

#include <functional>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
/** Functions over a note's curves that the roll hands to others. */
namespace curveFunctions
{
/** The note's own pitch curve (0..1 over the note) for the LFO generator to build on. It keeps a
    copy of the points taken now: later edits of the note leave it as it was, and the roll hands
    over a fresh one after each change. */
std::function<double (double)> baseCurveOf (const model::NoteData& note);

/** Links or unlinks the Bezier handles of point `index` of an expression curve (values 0..1).
    Broken handles become one line: the handle on the pressed side (`inSide`) stays and the other
    becomes its mirror; each handle's height is then kept inside the lane. Linked handles are only
    marked broken. `wasBroken` receives the point's state before; an index outside the curve
    changes nothing and returns false. */
bool toggleHandleLink (std::vector<model::AutomationPoint>& curve, int index, bool inSide, bool& wasBroken);
} // namespace curveFunctions
} // namespace glimmerkey::pianoroll
