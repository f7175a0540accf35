#pragma once

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** Whether the view should scroll after a selection moved from pitches oldLow..oldHigh to
    newLow..newHigh: never (follow mode 0), always (2), or, for any other mode, when the notes left
    the shown rows, from rows that were shown or towards the side they moved to. The shown rows
    run from the first whole row at the top over as many rows as the height shows, a part-shown
    bottom row included; folded rows are counted in folded rows. */
bool transposeNeedsScroll (const RollGeometry& geometry, int followMode, int oldLow, int oldHigh, int newLow,
                           int newHigh) noexcept;
} // namespace glimmerkey::pianoroll
