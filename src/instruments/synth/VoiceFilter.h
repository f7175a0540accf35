#pragma once

#include <array>
#include <cmath>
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
    enum Type { lp12, lp24, hp12, bp12, notch, hp24, bp24, peak, combPlus, combMinus };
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
    /** Filters a block of both channels in place (left is channel 0), as process() would. */
    void processStereo (float* left, float* right, int n) noexcept;

private:
    struct Coefficients
    {
        double c1 = 0.0, c2 = 0.0, c3 = 0.0;
        /** The next integrator states as a direct function of the current ones and the input
            (s1' = 2 band - s1, s2' = 2 low - s2 expanded), so the recursion from one sample to the
            next is one multiply-add deep instead of going through band and low. */
        double a11 = 0.0, a12 = 0.0, b1 = 0.0, a21 = 0.0, a22 = 0.0, b2 = 0.0;

        void set (double first, double g) noexcept
        {
            c1 = first;
            c2 = g * c1;
            c3 = g * c2;
            a11 = 2.0 * c1 - 1.0;
            a12 = -2.0 * c2;
            b1 = 2.0 * c2;
            a21 = 2.0 * c2;
            a22 = 1.0 - 2.0 * c3;
            b2 = 2.0 * c3;
        }
    };
    /** The two integrators of one stage: of one channel (double) or of both at once (a SIMD pair). */
    template <typename V>
    struct StageOf
    {
        V s1 {}, s2 {};
    };
    using Stage = StageOf<double>;
    template <typename V>
    struct StageOutput
    {
        V band, low, high;
    };

    template <typename V>
    static StageOutput<V> runStage (StageOf<V>& stage, const Coefficients& c, double damping, V x) noexcept
    {
        const V s1 = stage.s1, s2 = stage.s2;
        const V band = s1 * c.c1 + (x - s2) * c.c2;
        const V low = s2 + s1 * c.c2 + (x - s2) * c.c3;
        stage.s1 = s1 * c.a11 + s2 * c.a12 + x * c.b1;
        stage.s2 = s1 * c.a21 + s2 * c.a22 + x * c.b2;
        return { band, low, x - band * damping - low };
    }

    /** Stores a clamped cutoff or resonance and marks the coefficients stale when it changed. */
    void setCoefficientInput (double& field, double value, double lo, double hi) noexcept;
    void updateCoefficients() noexcept;
    void prepareToRun() noexcept;
    double driven (double x) const noexcept
    {
        return drive > 0.0 ? std::tanh (x * driveGain) / driveNormaliser * drive + (1.0 - drive) * x : x;
    }
    template <int Type, typename V>
    V stateVariable (std::array<StageOf<V>, 2>& stage, V x) const noexcept;
    template <int Type>
    void runBlock (float* left, float* right, int n) noexcept;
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
