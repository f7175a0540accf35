#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
/** The short histories of conditioned voice input that the panel reads: a one-second ring (its
    newest half second re-teaches triggers) and a longer ring for the input scope. Written by the
    audio thread only; the copies are for the message thread. */
class InputHistory
{
public:
    static constexpr int oneSecondSize = 48000;
    static constexpr int recentSize = 65536;

    InputHistory();

    /** Audio thread: every conditioned block. */
    void writeOneSecond (const float* samples, int count) noexcept;
    /** Audio thread: blocks in which audio flows. */
    void writeRecent (const float* samples, int count) noexcept;

    /** The newest 24,000 samples of the one-second ring, oldest first. */
    void copyLastHalfSecond (std::vector<float>& out) const;
    /** The `count` samples that end at the recent ring's write position, or zeros when it is shorter. */
    void copyRecent (std::vector<float>& out, int count) const;
    /** Replaces the recent ring with `count` samples ending at the write position 0 (a seek). */
    void refillRecent (const float* samples, int count) noexcept;

private:
    std::vector<float> oneSecond, recent;
    std::atomic<int> oneSecondWrite { 0 }, recentWrite { 0 };
};
} // namespace glimmerkey::voice
