#include "voice/recorder/TakeCapture.h"

#include "voice/analysis/PitchTracker.h"

namespace glimmerkey::voice
{
void TakeCapture::start (double startTime)
{
    const std::lock_guard<std::mutex> guard (lock);
    list.clear();
    if (list.capacity() < (size_t) maxFrames)
        list.reserve ((size_t) maxFrames);
    stretchList.clear();
    if (stretchList.capacity() < (size_t) maxStretches)
        stretchList.reserve ((size_t) maxStretches);
    lastShift = 0;
    lastBeat = -1.0;
    published.store (0, std::memory_order_release);
    start_.store (startTime);
    firstBeat.store (-1.0);
    ending.store (false);
    capturing.store (true);
}

void TakeCapture::stopAt (int64_t streamEnd) noexcept
{
    if (! capturing.load())
        return;
    end.store (streamEnd);
    ending.store (true);
    capturing.store (false);
    // An analysis ahead of the stop has already framed audio heard after it: those frames go.
    // The newest stretch's shift turns their positions back into analysed ones (an older
    // stretch's is smaller, so its frames are never taken for later than they are).
    const std::lock_guard<std::mutex> guard (lock);
    while (! list.empty() && list.back().position - lastShift + PitchTracker::windowSize > streamEnd)
        list.pop_back();
    while (! stretchList.empty() && stretchList.back().firstFrame >= list.size())
        stretchList.pop_back();
    if (list.empty())
        firstBeat.store (-1.0);
    published.store ((int64_t) list.size(), std::memory_order_release);
}

void TakeCapture::stop() noexcept
{
    capturing.store (false);
    ending.store (false);
}

void TakeCapture::append (const TrackerFrame& frame, int64_t positionShift, double beat, int64_t windowEnd)
{
    const auto takes = [&] { return capturing.load() || (ending.load() && windowEnd <= end.load()); };
    if (! takes())
        return;
    const std::lock_guard<std::mutex> guard (lock);
    if (! takes() || list.size() >= (size_t) maxFrames || list.capacity() < (size_t) maxFrames)
        return;
    // A stretch's beat is read while the beat map still holds it: a long take outlasts the map,
    // and a loop or a tempo change inside it would move a beat counted back at the end.
    const bool leftOut = positionShift != lastShift;
    const bool wentBack = beat >= 0.0 && lastBeat >= 0.0 && beat < lastBeat - 1.0e-6;
    if (list.empty())
    {
        firstBeat.store (beat);
        stretchList.push_back ({ 0, beat });
    }
    else if ((leftOut || wentBack) && stretchList.size() < stretchList.capacity())
    {
        stretchList.push_back ({ list.size(), beat });
    }
    lastShift = positionShift;
    lastBeat = beat;
    list.push_back (frame);
    list.back().position += positionShift;
    published.store ((int64_t) list.size(), std::memory_order_release);
}

void TakeCapture::copy (std::vector<TrackerFrame>& framesOut, std::vector<Stretch>& stretchesOut) const
{
    const std::lock_guard<std::mutex> guard (lock);
    framesOut = list;
    stretchesOut = stretchList;
}

std::vector<TrackerFrame> TakeCapture::frames() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return list;
}
} // namespace glimmerkey::voice
