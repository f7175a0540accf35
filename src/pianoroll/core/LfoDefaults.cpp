/*
 * Holds one process-wide record of LFO settings and updates its rate and shape only from usable
 * input, keeping earlier values otherwise.
 */
#include "pianoroll/core/LfoDefaults.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace glimmerkey::pianoroll
{
LfoDefaults& LfoDefaults::instance()
{
    static LfoDefaults defaults;
    return defaults;
}

void LfoDefaults::remember (const model::PitchLfo& lfo, double beatsPerUnit)
{
    // Six cycles over 1.5 units of 2 beats each span 3 beats: rate 2.
    const double span = (lfo.endTime - lfo.startTime) * beatsPerUnit;
    if (std::isfinite (span) && span > 1.0e-6 && std::isfinite (lfo.cycles) && lfo.cycles > 0.0)
        rate = juce::jlimit (0.05, 64.0, lfo.cycles / span);
    if (lfo.shapePoints.size() >= 2)
        shape = lfo.shapePoints;
    perpendicular = lfo.perpendicular;
    remembered = true;
}
} // namespace glimmerkey::pianoroll
