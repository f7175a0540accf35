/*
 * Turns a raw semitone offset into one a note's pitch curve may hold and reports when the bend
 * range cut it short; a second function words the hint for that case.
 */
#include "pianoroll/curves/CurveValueLimits.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/CurveGeometry.h"

#include <cmath>

namespace glimmerkey::pianoroll::curveValues
{
Limited limit (const RollContext& context, int noteNumber, double base, double value, bool ctrl)
{
    Limited out;
    if (! std::isfinite (value))
        value = 0.0;
    const auto& grid = context.state.grid;
    const PitchGrid pitchGrid (grid, context.state.scale);
    if (! ctrl && grid.pitchSnap && ! PitchGrid::pitchSnapApplies (grid))
        value = pitchGrid.snapDelta (base, value);
    // For note 60 the offset stays within -60 to 67, which keeps note number plus offset inside 0
    // to 127.
    value = juce::jlimit ((double) -noteNumber, (double) (127 - noteNumber), value);
    const double range = curveGeometry::bendRange (context);
    const double held = juce::jlimit (-range, range, value);
    // Compared with the value after the MIDI clamp, so that clamp alone does not raise the flag:
    // with a range of 12, an offset of 15 becomes 12 and is flagged.
    out.heldByBendRange = held != value;
    value = held;
    const auto& scale = context.state.scale;
    if (! ctrl && scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid())
        value = pitchGrid.snapToScale (noteNumber + (int) value) - noteNumber;
    out.value = value;
    return out;
}

juce::String bendLimitHint (int range, const juce::String& noteName)
{
    return "Max bend reached: +/-" + juce::String (range) + " st from " + noteName
           + " - drag the note's body to move the whole note";
}
} // namespace glimmerkey::pianoroll::curveValues
