#pragma once

namespace glimmerkey::pianoroll
{
/** High-resolution milliseconds for paint timings. */
double paintClockMs() noexcept;

/** Measures one section of a paint into a slot that holds a peak decaying by 0.5 % per
    measurement: ending stores max(0.995 x slot, elapsed ms). Disabled, it does nothing. */
class PaintTimer
{
public:
    PaintTimer (float* target, bool enabled) noexcept;
    ~PaintTimer();
    /** Ends the measurement early (only the first end records). */
    void end() noexcept;

    PaintTimer (const PaintTimer&) = delete;
    PaintTimer& operator= (const PaintTimer&) = delete;

private:
    float* slot;
    bool running;
    double startMs = 0.0;
};

/** The whole paint's meter: the same decaying peak in one slot and a plain maximum in another. */
class PaintTotalTimer
{
public:
    PaintTotalTimer (float* peak, float* maximum, bool enabled) noexcept;
    ~PaintTotalTimer();

    PaintTotalTimer (const PaintTotalTimer&) = delete;
    PaintTotalTimer& operator= (const PaintTotalTimer&) = delete;

private:
    float* peakSlot;
    float* maxSlot;
    bool running;
    double startMs = 0.0;
};
} // namespace glimmerkey::pianoroll
