/*
 * Keeps the play-start beat finite and at or above zero on both write and read, and tests the
 * pointer against the marker drawn at that beat.
 */
#include "pianoroll/core/PlayStart.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
// Checks again on reading because markerBeat is a plain field that can be set without the setter.
double playStartBeat (const RollState& state) noexcept
{
    const double beat = state.tool.markerBeat;
    return std::isfinite (beat) ? std::max (0.0, beat) : 0.0;
}

void setPlayStartBeat (RollState& state, double beat) noexcept
{
    state.tool.markerBeat = std::isfinite (beat) ? std::max (0.0, beat) : 0.0;
}

bool hitsRollCursor (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    if (! g.hasGrid() || ! std::isfinite (x) || ! std::isfinite (y))
        return false;
    const float cx = g.beatToX (playStartBeat (context.state));
    // A marker left of the grid would lie under the key column, so it can't be grabbed there.
    if (! std::isfinite (cx) || cx < (float) g.keyboardWidth() || cx > (float) g.width())
        return false;
    const float top = g.noteGridArea().getY();
    const float dx = std::abs (x - cx);
    if (dx <= 7.0f && y >= top - 10.0f && y <= top + 4.0f)
        return true;
    // The line is narrower than the head, so 5 px off the line hits only near the grid's top.
    return dx <= 3.0f && y > top;
}
} // namespace glimmerkey::pianoroll
