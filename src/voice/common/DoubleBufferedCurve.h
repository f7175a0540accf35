#pragma once

#include <algorithm>
#include <array>
#include <atomic>

namespace glimmerkey::voice
{
/** A response curve of N evenly spaced points over 0..1, written by the message thread and read by
    the audio or analysis thread without a lock: the writer fills the half that is not in use and
    then switches the active index with one atomic store. Starts as the identity. */
template <int N>
class DoubleBufferedCurve
{
public:
    static_assert (N >= 2, "a curve needs two points");
    using Points = std::array<float, N>;

    DoubleBufferedCurve()
    {
        for (int i = 0; i < N; ++i)
            halves[0][(size_t) i] = halves[1][(size_t) i] = (float) i / (float) (N - 1);
    }

    /** The half readers use now; take it once per use. */
    const Points& active() const noexcept { return halves[(size_t) (activeIndex.load (std::memory_order_acquire) & 1)]; }

    /** The curve at x (clamped to 0..1), linear between points. */
    static float lookup (const Points& c, float x) noexcept
    {
        const float t = std::clamp (x, 0.0f, 1.0f) * (float) (N - 1);
        const int i = std::min ((int) t, N - 2);
        return c[(size_t) i] + (c[(size_t) i + 1] - c[(size_t) i]) * (t - (float) i);
    }
    float lookup (float x) const noexcept { return lookup (active(), x); }

    /** Resamples `count` points spread evenly over 0..1 into the idle half (values clamped to 0..1)
        and makes it active; fewer than 2 points change nothing. */
    void store (const float* points, int count) noexcept
    {
        if (points == nullptr || count < 2)
            return;
        const int idle = (activeIndex.load() & 1) ^ 1;
        auto& target = halves[(size_t) idle];
        for (int i = 0; i < N; ++i)
        {
            const double e = (double) i / (N - 1) * (count - 1);
            const int k = std::min ((int) e, count - 2);
            target[(size_t) i] = (float) std::clamp (points[k] + (points[k + 1] - points[k]) * (e - k), 0.0, 1.0);
        }
        activeIndex.store (idle, std::memory_order_release);
    }

    int activeHalf() const noexcept { return activeIndex.load() & 1; }

private:
    std::array<Points, 2> halves;
    std::atomic<int> activeIndex { 0 };
};
} // namespace glimmerkey::voice
