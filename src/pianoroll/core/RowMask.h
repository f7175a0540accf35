/*
 * Keeps a set of pitch rows in two 64-bit words, so that testing, comparing and clearing need no
 * loop or allocation.
 */
#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** One bit per MIDI row 0..127 (bit n of word n / 64). */
struct RowMask
{
    std::uint64_t words[2] = { 0, 0 };

    void set (int row) noexcept
    {
        // Row 69 lands in word 1, bit 5. The 1 must be 64 bits wide, as a plain int cannot be
        // shifted by up to 63. Rows outside 0..127 are ignored.
        if (row >= 0 && row < 128)
            words[row >> 6] |= std::uint64_t { 1 } << (row & 63);
    }
    bool test (int row) const noexcept
    {
        return row >= 0 && row < 128 && ((words[row >> 6] >> (row & 63)) & 1u) != 0;
    }
    bool any() const noexcept { return (words[0] | words[1]) != 0; }
    void clear() noexcept { words[0] = words[1] = 0; }
    bool operator== (const RowMask& o) const noexcept { return words[0] == o.words[0] && words[1] == o.words[1]; }
    bool operator!= (const RowMask& o) const noexcept { return ! (*this == o); }
};
} // namespace glimmerkey::pianoroll
