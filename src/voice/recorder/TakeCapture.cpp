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
    firstBeat.store (-1.0);
    capturing.store (true);
}

void TakeCapture::append (const TrackerFrame& frame, int64_t positionShift, double beat)
{
    if (! capturing.load (std::memory_order_relaxed))
        return;
    const std::lock_guard<std::mutex> guard (lock);
    if (! capturing.load() || list.size() >= (size_t) maxFrames || list.capacity() < (size_t) maxFrames)
        return;
    // The first frame's beat is read while the beat map still holds it: a long take outlasts
    // the map, and a loop or a tempo change inside it would move a beat counted back at the end.
    if (list.empty())
        firstBeat.store (beat);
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
