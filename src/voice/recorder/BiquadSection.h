#pragma once

namespace glimmerkey::voice
{
/** One RBJ-cookbook low- or high-pass section (Q = 0.7071) in direct form I, whose memories run
    across blocks. It remembers the setting its coefficients were made for, so a setting that moves
    less than the caller's margin does not recompute them. */
class BiquadSection
{
public:
    enum class Kind
    {
        lowPass,
        highPass
    };

    explicit BiquadSection (Kind k) : kind (k) {}

    /** Recomputes the coefficients for cut-off `hz` when `setting` moved more than `margin` from the
        value they were made for. */
    void update (float setting, double hz, double sampleRate, float margin) noexcept;
    /** Switched off: the next `update` recomputes. */
    void bypass() noexcept { madeFor = -1.0f; }
    void process (float* samples, int count) noexcept;

private:
    Kind kind;
    float madeFor = -1.0f;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
} // namespace glimmerkey::voice
