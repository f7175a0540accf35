#pragma once

#include <atomic>

namespace glimmerkey::instruments
{
/** The sampler's sound settings as its voices read them: written whole by the message thread's
    setters (relaxed stores) and picked up by each voice at its next span, so a setter never waits
    for the render and the render never waits for a setter. Envelope values are kept as the user
    set them; the voices limit them when they use them. */
struct SamplerParameters
{
    std::atomic<int> interpolation { 1 }, octave { 0 }, semitone { 0 };
    std::atomic<double> attack { 0.005 }, hold { 0.0 }, decay { 0.1 }, sustain { 1.0 }, release { 0.05 };
    std::atomic<bool> filterOn { true };
    std::atomic<int> filterType { 1 };
    std::atomic<double> cutoff { 20000.0 }, resonance { 0.0 }, drive { 0.0 }, filterMix { 1.0 };
};
} // namespace glimmerkey::instruments
