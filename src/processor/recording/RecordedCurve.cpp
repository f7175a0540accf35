#include "processor/recording/RecordedCurve.h"

#include <cmath>

namespace glimmerkey::processor
{
void RecordedCurve::halve() noexcept
{
    // Keeps points 0, 2, 4, ... in order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); i += 2)
        points[kept++] = points[i];
    points.resize (kept);
}

void RecordedCurve::append (double beat, double value) noexcept
{
    if (points.capacity() == 0)
        return; // storage was never reserved: record nothing rather than allocate
    if (points.size() >= points.capacity())
        halve();
    points.push_back ({ beat, value });
}

void RecordedCurve::add (double beat, double value, double minBeatStep, double minValueStep) noexcept
{
    if (points.size() >= points.capacity())
        halve();

    if (points.empty())
    {
        append (beat, value);
        return;
    }

    const auto& last = points.back();
    const auto dt = beat - last.beat;

    // Points closer than 0.003 beats replace each other: the newest value wins.
    if (points.size() >= 2 && dt < 0.003)
    {
        points.back() = { beat, value };
        return;
    }

    if (dt < minBeatStep && std::abs (value - last.value) < minValueStep)
        return;

    append (beat, value);
}
} // namespace glimmerkey::processor
