#pragma once

#include <array>
#include <vector>

namespace glimmerkey::instruments
{
/** The multimode filter of one instrument voice (the synthesiser's and the sampler's): a
    two-pole state-variable stage (run twice for the 24 dB types), a peak boost, and two comb
    types tuned by the cutoff, with an optional tanh drive in front.

    Types: 0 "LP 12", 1 "LP 24", 2 "HP 12", 3 "BP 12", 4 "Notch", 5 "HP 24", 6 "BP 24", 7 "Peak",
    8 "Comb +", 9 "Comb -"; any other type passes the input through.

    The voice's render thread owns it; prepare() (which sizes the comb delay lines) runs while no
    render can happen. Coefficients are recomputed on the first sample after a change. */
class VoiceFilter
{
public:
    static constexpr int numTypes = 10;
    /** The synth panel's label of a type, "?" for an unknown one. */
    static const char* typeName (int type) noexcept;

    /** Stores the rate and sizes each comb line to 50 ms (enough for the lowest cutoff), then resets. */
    void prepare (double sampleRate);
    /** Clears the integrators and the comb lines. */
    void reset() noexcept;

    void setEnabled (bool on) noexcept { enabled = on; }
    void setType (int newType) noexcept { type = newType; }
    /** Hz, clamped to 20..20000. */
    void setCutoff (double hz) noexcept;
    /** 0..1 */
    void setResonance (double value) noexcept;
    /** 0..1: the share of the tanh-driven input. */
    void setDrive (double value) noexcept;

    bool isEnabled() const noexcept { return enabled; }
    int getType() const noexcept { return type; }
    double getCutoff() const noexcept { return cutoff; }
    double getResonance() const noexcept { return resonance; }
    double getDrive() const noexcept { return drive; }

    /** Filters one sample of channel 0 or 1. */
    float process (float input, int channel) noexcept;

private:
    struct Coefficients
    {
        double c1 = 0.0, c2 = 0.0, c3 = 0.0;
    };
    struct Stage
    {
        double s1 = 0.0, s2 = 0.0;
    };
    struct StageOutput
    {
        double band, low, high;
    };

    void updateCoefficients() noexcept;
    static StageOutput runStage (Stage& stage, const Coefficients& c, double damping, double x) noexcept;
    double processComb (double x, int channel) noexcept;

    double combDelay = 2.0;
    double combFeedback = 0.25;
    double sampleRate = 44100.0;
    int type = 0;
    double cutoff = 20000.0, resonance = 0.0, drive = 0.0;
    double driveGain = 1.0;
    double driveNormaliser = 0.0; ///< tanh(driveGain); 0 until first computed
    bool enabled = false;
    bool dirty = true;
    double g = 0.0, k = 2.0;
    Coefficients resonant, fixed;
    std::array<std::array<Stage, 2>, 2> stages {}; ///< [channel][stage]
    std::array<std::vector<float>, 2> combLines;
    std::array<int, 2> combWrite {};
};
} // namespace glimmerkey::instruments
