#pragma once

#include "voice/engine/VoiceEngineSettings.h"

#include <array>

namespace glimmerkey::voice
{
/** The voice engine's pitch correction: snapping to the allowed notes of a scale (with and without
    hysteresis), the flex weight that leaves room between scale notes, the pull of a held note toward
    its target with a humanizing slow-down, the correction at note-on, and a running median of the
    output pitch. Analysis thread only. */
class PitchCorrection
{
public:
    explicit PitchCorrection (const VoiceEngineSettings& s) : settings (s) {}

    /** Nearest allowed note within 6 semitones (the lower wins a tie); plain rounding without a scale. */
    int snapToScale (double x) const noexcept;
    /** The same, keeping the previous result while it stays allowed and no more than 0.15 farther. */
    int snapToScaleSticky (double x) noexcept;
    /** 1 near a target, 0 in the middle between targets, smooth in between. */
    double flexWeight (double d) const noexcept;
    /** Running median over the last `pitchSmoothWin` values (1..13). */
    double smoothPitchMedian (double x) noexcept;

    struct Onset
    {
        double tuned = 0.0; ///< the onset pitch after correction, with the shift
        int note = 0;
    };
    /** Note-on: forgets the sticky target and tunes the onset pitch `p`. */
    Onset tuneOnset (double p, int shift) noexcept;
    /** A held frame: the output pitch `o` pulled toward its scale target. */
    double correctHeld (double o, double hopMs) noexcept;

    /** The sticky target, or -1 when none. */
    int stickyTarget() const noexcept { return sticky; }

private:
    int search (double x, double& bestDistance) const noexcept;

    const VoiceEngineSettings& settings;
    double retuneOffset = 0.0;
    double gateEnvelope = 0.0;
    int sticky = -1;
    bool hasSticky = false;
    int onTargetFrames = 0;
    std::array<double, 13> medianRing {};
    int medianWrite = 0, medianFill = 0;
};
} // namespace glimmerkey::voice
