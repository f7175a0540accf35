#include "voice/recorder/TakeCapture.h"

namespace glimmerkey::voice
{
void TakeCapture::start (double startTime)
{
    const std::lock_guard<std::mutex> guard (lock);
    list.clear();
    if (list.capacity() < (size_t) maxFrames)
        list.reserve ((size_t) maxFrames);
    published.store (0, std::memory_order_release);
    start_.store (startTime);
    capturing.store (true);
}

void TakeCapture::append (const TrackerFrame& frame, int64_t positionShift)
{
    if (! capturing.load (std::memory_order_relaxed))
        return;
    const std::lock_guard<std::mutex> guard (lock);
    if (! capturing.load() || list.size() >= (size_t) maxFrames || list.capacity() < (size_t) maxFrames)
        return;
    list.push_back (frame);
    list.back().position += positionShift;
    published.store ((int64_t) list.size(), std::memory_order_release);
}

std::vector<TrackerFrame> TakeCapture::frames() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return list;
}
} // namespace glimmerkey::voice
