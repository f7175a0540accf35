#pragma once

#include "instruments/synth/Wavetable.h"

#include <memory>

namespace glimmerkey::instruments
{
/** The 18 factory wavetables, 64 frames each, from their recipes (spectral recipes give harmonic
    amplitudes per frame, time-domain recipes a waveform per frame).

    A table is immutable, so every synthesiser of the process shares one copy of each kind while
    any of them uses it (about 4.5 MB a table); the first request builds it. Off the audio thread. */
class FactoryWavetables
{
public:
    static constexpr int count = 18;
    static constexpr int framesPerTable = 64;

    /** The table of a kind (clamped to 0..17), built on first use or shared. */
    static std::shared_ptr<const Wavetable> get (int kind);
    /** Builds a table of a kind afresh, without the shared copy. */
    static std::shared_ptr<Wavetable> build (int kind);
    /** The kind's name, e.g. "Shape Steps"; the name of kind 0 or 17 for one outside the range. */
    static const char* name (int kind) noexcept;
};
} // namespace glimmerkey::instruments
