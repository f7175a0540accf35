#pragma once

#include "engines/GrooveEngine.h"
#include "pianoroll/core/RollGridState.h"

namespace glimmerkey::pianoroll
{
/** Where beats land on the roll's time grid: a fixed division, triplets, dotted values that
    restart at each bar, or a division chosen from the zoom; with an active groove, snapping works
    in straight time and lands on the grooved grid. A value made for one question; cheap to make. */
class TimeGrid
{
public:
    /** `autoGridDensity` is the preference (0..2); `groove` may be null. */
    TimeGrid (const RollGridState& grid, float pixelsPerBeat, int autoGridDensity, double beatsPerBar,
              const engines::GrooveSettings* groove) noexcept;

    /** Divisions per beat; 0 snaps to whole bars. */
    int divisionsPerBeat() const noexcept;
    /** The dotted step in beats; 0 without a dotted grid. */
    double dottedStep() const noexcept;
    /** The nearest grid position, whatever the snap switch and the groove say. */
    double quantize (double beat) const noexcept;
    /** The snapped beat: unchanged with `bypass` or with time snapping off. */
    double snap (double beat, bool bypass) const noexcept;
    /** snap, with 0 for any result that is not positive. */
    double snapNonNegative (double beat, bool bypass) const noexcept;
    double beatsPerBar() const noexcept { return bpb; }

    /** The grid setting held to the values the menus offer (-1 automatic .. the finest). */
    static int validSetting (int setting) noexcept;

private:
    bool usesDottedGrid() const noexcept { return dotted && setting >= 1; }

    int setting;
    bool triplet, dotted, timeSnap;
    float ppb;
    int density;
    double bpb;
    const engines::GrooveSettings* groove;
};
} // namespace glimmerkey::pianoroll
