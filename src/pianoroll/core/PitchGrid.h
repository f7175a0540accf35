#pragma once

#include "pianoroll/core/RollGridState.h"
#include "pianoroll/core/RollScaleState.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** Where pitches land: whole semitones or the steps of an equal division of the octave anchored
    at MIDI 60, and optionally the highlighted scale (ties go to the root, then the fifth, then a
    third, else to the lower pitch). N below 2 or 12 is 12-TET everywhere. */
class PitchGrid
{
public:
    static constexpr double edoReferencePitch = 60.0;

    PitchGrid (const RollGridState& grid, const RollScaleState& scale) noexcept;

    bool usesEdoGrid() const noexcept { return n >= 2 && n != 12; }
    int divisions() const noexcept { return n; }
    /** One pitch-grid step in semitones. */
    double step() const noexcept { return usesEdoGrid() ? 12.0 / n : 1.0; }

    double snapToDivision (double pitch) const noexcept;
    double snapDelta (double pitch, double delta) const noexcept { return snapToDivision (pitch + delta) - pitch; }

    /** The 12-bit mask of the highlighted scale (bit k: k semitones above the root). */
    std::uint16_t scaleMask() const noexcept { return mask; }
    bool isInScale (int pitch) const noexcept;
    /** The nearest in-scale pitch (unchanged with the highlight or the scale lock off). */
    int snapToScale (int pitch) const noexcept;
    /** A pitch offset from note `base` moved onto the scale: hard (pitch snap on) to the nearest
        in-scale pitch, soft (off) to the edge of the nearest in-scale row. */
    double snapOffsetToScale (int base, double offset) const noexcept;

    /** Tuning snapping is in force: on 12-TET whenever it is switched on, on an EDO grid only
        with a loaded tuning that fits it. */
    static bool pitchSnapApplies (const RollGridState& grid);
    /** 0 unless on an EDO grid with the highlight on: the EDO degree nearest the root's class. */
    int edoRootDegree() const noexcept;

private:
    int degreePriority (int pitch) const noexcept;

    int n;
    bool highlight, lock, hardSnap;
    int root;
    std::uint16_t mask;
};
} // namespace glimmerkey::pianoroll
