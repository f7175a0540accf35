/*
 * Snaps beats through a TimeGrid made afresh on each call, so a change of zoom, bar length or
 * groove applies at once with nothing to invalidate. The preferences pointer is used without a
 * null check and must be set beforehand.
 */
#include "pianoroll/core/RollSnapping.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll
{
TimeGrid timeGridOf (const RollContext& context)
{
    const auto& s = context.state;
    return TimeGrid (s.grid, context.surface.geometry().pixelsPerBeat(), context.services.preferences->autoGridDensity,
                     s.time.beatsPerBar(), &s.groove.current);
}

double snapBeat (const RollContext& context, double beat, bool bypass)
{
    return timeGridOf (context).snap (beat, bypass);
}

double snapBeatNonNegative (const RollContext& context, double beat, bool bypass)
{
    return timeGridOf (context).snapNonNegative (beat, bypass);
}
} // namespace glimmerkey::pianoroll
