#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace glimmerkey::model
{
/** A 64-bit FNV-1a style hash of a note's curve values, fed one value or one list of pitch points
    at a time: equal inputs hash alike. With `zerosAlike` a zero of either sign hashes as one (for
    keys of notes compared with ==); without it every value hashes as its bits (for fingerprints
    of exactly what was seen). A value that is not a number always hashes as its bits. */
class CurveHash
{
public:
    explicit CurveHash (bool zerosAlike = false) noexcept : zerosAlike (zerosAlike) {}

    void mix (double value) noexcept
    {
        std::uint64_t bits = 0;
        if (! (zerosAlike && value == 0.0))
            std::memcpy (&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }

    /** The list's length, then every point's place, handles and flags. */
    void mix (const std::vector<PitchPoint>& points) noexcept
    {
        mix ((double) points.size());
        for (const auto& p : points)
        {
            mix (p.time);
            mix (p.pitch);
            mix (p.handleInX);
            mix (p.handleInY);
            mix (p.handleOutX);
            mix (p.handleOutY);
            mix ((p.broken ? 1.0 : 0.0) + (p.original ? 2.0 : 0.0));
        }
    }

    std::uint64_t value() const noexcept { return hash; }

private:
    bool zerosAlike;
    std::uint64_t hash = 1469598103934665603ull;
};
} // namespace glimmerkey::model
