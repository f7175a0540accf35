#pragma once

#include <atomic>

namespace glimmerkey::platform
{
/** The handle of one running job, shared by the job and the window: the job tells through it how
    far it got and asks it whether it should stop; the window shows the fraction ("Saving
    big.gk… 42 %") and cancels through it (Esc). A cancelled job stops at its next look, leaves
    everything as it was and says so to its completion. Any thread, lock-free. */
class JobProgress
{
public:
    /** Job thread: how much of the work is done, 0 to 1 (a value outside is held to the range). */
    void setFraction (double done) noexcept
    {
        fractionDone.store (done < 0.0 ? 0.0f : done > 1.0 ? 1.0f : (float) done, std::memory_order_relaxed);
    }
    float fraction() const noexcept { return fractionDone.load (std::memory_order_relaxed); }

    /** Any thread: asks the job to stop. */
    void cancel() noexcept { cancelled.store (true, std::memory_order_relaxed); }
    /** Job thread, between steps: whether to stop now. */
    bool isCancelled() const noexcept { return cancelled.load (std::memory_order_relaxed); }

    /** The whole percentage the window shows, 0 to 100. */
    int percent() const noexcept { return (int) (fraction() * 100.0f); }

private:
    std::atomic<float> fractionDone { 0.0f };
    std::atomic<bool> cancelled { false };
};
} // namespace glimmerkey::platform
