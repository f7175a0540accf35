#pragma once

#include "instruments/synth/Wavetable.h"

#include <array>
#include <memory>

namespace glimmerkey::instruments
{
/** The five single-frame basic waves: 0 Sine, 1 Saw, 2 Triangle, 3 Square, 4 Pulse (duty 0.25).
    Each level is summed directly from its harmonics and the table is scaled by its level-0 peak.
    Built once per synthesiser, off the audio thread; shared read-only afterwards. */
class BasicWavetables
{
public:
    static constexpr int count = 5;

    BasicWavetables();

    /** The process's one set, built on first use (the tables never change). */
    static const BasicWavetables& shared();

    /** The table of a wave type; any type outside 0..4 plays the Sine. */
    const std::shared_ptr<const Wavetable>& forType (int waveType) const noexcept;
    /** "Sine", "Saw", "Triangle", "Square", "Pulse", "?" for anything else. */
    static const char* name (int waveType) noexcept;

private:
    std::array<std::shared_ptr<const Wavetable>, count> tables;
};
} // namespace glimmerkey::instruments
