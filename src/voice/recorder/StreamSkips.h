#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::voice
{
/** Where the analysed stream left out samples the recorder was handed: discarded from a voice bus
    backlog, dropped by a full analysis ring, or pushed while a file source stood still. Frames count
    positions in analysed samples, the beat map in pushed ones; each skip is kept with the analysed
    position it fell at, so a frame's position turns back into the pushed one of its own audio.
    Counting every skip so far instead would move a frame whose audio came before a skip (one still
    waiting in the ring when the skip happened) past the audio that was pushed.

    The audio thread writes, any thread reads; the newest `capacity` skips are kept. */
class StreamSkips
{
public:
    static constexpr int capacity = 256;

    void reset() noexcept;
    /** Audio thread: `count` pushed samples left out after `analysed` samples entered the stream. */
    void skip (int64_t analysed, int64_t count) noexcept;
    /** The pushed-sample position of analysed sample `analysed`: the skips at or before it count. */
    int64_t pushedPosition (int64_t analysed) const noexcept;

private:
    struct Entry
    {
        std::atomic<int64_t> analysed { 0 };
        std::atomic<int64_t> before { 0 }; ///< samples skipped before this skip
        std::atomic<int64_t> after { 0 };  ///< ... and including it
    };
    std::array<Entry, capacity> entries;
    std::atomic<int> count { 0 };
};
} // namespace glimmerkey::voice
