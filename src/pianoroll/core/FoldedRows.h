#pragma once

#include "pianoroll/core/RowMask.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace glimmerkey::pianoroll
{
/** The rows a folded keyboard shows (pitches from the top row down, strictly descending) and the
    table that maps any pitch to a row position, fractional between two shown rows and extrapolated
    one row per semitone beyond them. Fixed-size storage: copying it never allocates.

    Folding is active only with at least one and fewer than 128 rows; otherwise every mapping of
    the roll is the linear 128-row one. */
class FoldedRows
{
public:
    static constexpr int numPitches = 128;

    FoldedRows() noexcept;

    /** The rows of `keep` (bit p = pitch p shown), from 127 down. */
    void assign (const RowMask& keep) noexcept;
    /** The pitches in a 12-bit scale mask relative to `root`, plus every row in use. */
    static FoldedRows forScale (std::uint16_t scaleMask, int root, const RowMask& rowsInUse) noexcept;

    bool isActive() const noexcept { return count > 0 && count < numPitches; }
    int size() const noexcept { return count; }
    int pitchOfRow (int row) const noexcept { return rows[(std::size_t) row]; }

    /** Row position of a pitch through the table (any pitch, extrapolated beyond 0..127). */
    double pitchToRowPosition (double pitch) const noexcept;
    /** The pitch at a row position (inverse of pitchToRowPosition). */
    double rowPositionToPitch (double row) const noexcept;
    /** The pitch of a whole row index; beyond the shown rows one semitone per row. */
    int pitchAtRow (int index) const noexcept;

    bool operator== (const FoldedRows& other) const noexcept;

private:
    std::array<std::int16_t, numPitches> rows {};
    std::array<double, numPitches> table {};
    int count = 0;
};
} // namespace glimmerkey::pianoroll
