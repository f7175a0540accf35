#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A CC lane's value by straight lines between its points (0.5 without points). */
double ccLaneValueAt (const std::vector<model::AutomationPoint>& points, double beat) noexcept;

/** Ctrl+C over a marked lane range; true when the key is taken (a range is marked on the panel). */
bool copyLaneRange (const RollContext& context);
/** Ctrl+V into the CC lane or the primary note's curve shown; true when taken. Pasted values are
    kept inside 0..1 and non-finite ones dropped. One undo step. */
bool pasteIntoLane (const RollContext& context);
/** Delete: removes the selected lane points, never leaving fewer than 2; true when taken. */
bool deleteLanePoints (const RollContext& context);
} // namespace glimmerkey::pianoroll
