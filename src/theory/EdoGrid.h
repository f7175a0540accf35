#pragma once

namespace glimmerkey::theory
{
/** An equal division of the octave used as the piano roll's pitch grid. */
struct EdoGrid
{
    int divisions = 12;    ///< steps per octave
    double originKey = 60; ///< the key on which step 0 lies

    /** Semitones per step (0 for a grid with fewer than one division). */
    double stepSemitones() const noexcept { return divisions >= 1 ? 12.0 / divisions : 0.0; }

    /** Grid step 0..divisions-1 nearest to a pitch class (any integer, wrapped into 0..11). */
    int degreeOfPitchClass (int pitchClass) const noexcept;
};
} // namespace glimmerkey::theory
