#pragma once

#include <cstdint>

namespace glimmerkey::spectral
{
/** The visible region of the roll a fine picture is drawn for. */
struct FineViewport
{
    double startBeat = 0.0, endBeat = 0.0;
    double topPitch = 0.0, bottomPitch = 0.0; ///< MIDI semitones at the top and bottom edges
    std::int32_t width = 0, height = 0;        ///< pixels
    float lineSigma = 1.1f;

    bool isValid() const noexcept { return width > 0 && height > 0 && endBeat > startBeat && topPitch > bottomPitch; }
    bool operator== (const FineViewport& o) const noexcept
    {
        return startBeat == o.startBeat && endBeat == o.endBeat && topPitch == o.topPitch && bottomPitch == o.bottomPitch && width == o.width
               && height == o.height && lineSigma == o.lineSigma;
    }
};
} // namespace glimmerkey::spectral
