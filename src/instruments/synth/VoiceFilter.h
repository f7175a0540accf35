#pragma once

#include <array>
#include <vector>

namespace glimmerkey::instruments
{
/** The multimode filter of one synthesiser or sampler voice: a topology-preserving state-variable
    filter (low-, high-, band-pass, notch, peak, 12 or 24 dB) or a feed-forward/feedback comb, with
    an optional tanh drive before it. Two channels. Coefficients are recomputed only when a setting
    changed. Render thread only; the delay lines are sized in prepare. */
class VoiceFilter
{
public:
    enum Type { lp12, lp24, hp12, bp12, notch, hp24, bp24, peak, combPlus, combMinus };

    /** Stores the rate, sizes the comb delay lines (50 ms and a little) and resets. */
    void prepare (double sampleRate);
    /** Clears the integrators and the delay lines. */
    void reset() noexcept;
    /** Hz, clamped to 20..20000; marks the coefficients dirty only when it changed. */
    void setCutoff (double hz) noexcept;
    /** 0..1; marks dirty only when it changed. */
    void setResonance (double amount) noexcept;
    /** 0..1: drive gain 4 x drive + 1, normalised by tanh of the gain. */
    void setDrive (double amount) noexcept;
    void setType (int filterType) noexcept { type = filterType; }
    void setEnabled (bool on) noexcept { enabled = on; }

    bool isEnabled() const noexcept { return enabled; }
    int getType() const noexcept { return type; }
    double getCutoff() const noexcept { return cutoff; }
    double getResonance() const noexcept { return resonance; }
    double getDrive() const noexcept { return drive; }

    /** Filters one sample of channel 0 or 1. */
    float process (float x, int channel) noexcept;

private:
    struct Stage
    {
        double s1 = 0.0, s2 = 0.0;
    };
    void updateCoefficients() noexcept;
    /** One state-variable step: fills band, low and high for input x. */
    static void svf (Stage& st, double x, double c1, double c2, double c3, double damping, double& band,
                     double& low, double& high) noexcept;

    double combDelay = 2.0, combFeedback = 0.25;
    double sampleRate = 44100.0;
    int type = lp12;
    double cutoff = 20000.0, resonance = 0.0, drive = 0.0;
    double driveGain = 1.0, driveNormaliser = 0.0;
    bool enabled = false, dirty = true;
    double g = 0.0, k = 2.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    std::array<std::array<Stage, 2>, 2> stages {}; ///< [channel][stage]
    std::array<std::vector<float>, 2> lines;
    std::array<int, 2> writePositions {};
};
} // namespace glimmerkey::instruments
