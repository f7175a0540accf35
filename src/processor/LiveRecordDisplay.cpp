/*
 * Copies the recorder's active notes and the tails of their curves into fixed views for the
 * window. An update makes the sequence odd, fills the views, then publishes, which raises the
 * change count and makes the sequence even. A reader keeps its copy only if the sequence was even
 * and unchanged around it.
 */
#include "processor/LiveRecordDisplay.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::processor
{
namespace
{
/** The last points of a curve, placed by their position in the note so far. */
int copyTail (const RecordedCurve& curve, double startBeat, double span, LiveRecordView::Points& out) noexcept
{
    const auto& points = curve.getPoints();
    const auto count = std::min (points.size(), (size_t) LiveRecordView::maxPoints);
    // With 300 points and room for 128, copying starts at index 172 and the oldest are left out.
    const auto first = points.size() - count;
    for (size_t i = 0; i < count; ++i)
    {
        const auto& p = points[first + i];
        // A note begun at beat 4 with a span of 2 puts a point at beat 5 at 0.5.
        out[i] = { (float) ((p.beat - startBeat) / span), (float) p.value };
    }
    return (int) count;
}
} // namespace

void LiveRecordDisplay::update (int blockIndex, bool recordingArmed, double S, const MidiRecorder& recorder) noexcept
{
    if (! recordingArmed)
    {
        // Publishing only while a view is active keeps the change count still once the views are
        // empty.
        const bool anyActive = std::any_of (views.begin(), views.end(), [] (const LiveRecordView& v) { return v.active != 0; });
        if (anyActive)
        {
            beginWrite();
            for (auto& v : views)
                v.active = 0;
            publish();
        }
        return;
    }
    if (blockIndex % blocksPerUpdate != 0)
        return;

    beginWrite();
    int filled = 0;
    auto next = [&] (int note, int velocity, double start) -> LiveRecordView* {
        // Notes beyond the sixteenth get no view, and the visitors must cope with null.
        if (filled >= maxViews)
            return nullptr;
        auto& v = views[(size_t) filled++];
        v.active = 1;
        v.note = note;
        v.velocity = velocity;
        v.startBeat = start;
        v.currentBeat = S;
        v.pitchCount = v.pressureCount = v.slideCount = 0;
        return &v;
    };

    recorder.visitActiveNotes (
        [&] (int note, int velocity, double start, const RecordedCurves* curves) {
            auto* v = next (note, velocity, start);
            // A note this young keeps its view but no curve points, since its span is too near
            // zero to divide by.
            if (v == nullptr || curves == nullptr || S <= start + 0.001)
                return;
            const double span = S - start;
            v->pitchCount = copyTail (curves->pitch, start, span, v->pitch);
            v->pressureCount = copyTail (curves->pressure, start, span, v->pressure);
            v->slideCount = copyTail (curves->slide, start, span, v->slide);
        },
        [&] (int note, int velocity, double start) { next (note, velocity, start); });

    // Views left from an earlier update would otherwise still show ended notes.
    for (int i = filled; i < maxViews; ++i)
        views[(size_t) i].active = 0;
    publish();
}

bool LiveRecordDisplay::copyViews (Views& out, uint32_t& changeCount) const noexcept
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;
        std::memcpy (static_cast<void*> (out.data()), static_cast<const void*> (views.data()), sizeof (Views));
        changeCount = changeCounter.load (std::memory_order_relaxed);
        // Keeps the copy's reads ahead of the second sequence load, so an overlapping write shows
        // up in the comparison.
        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == before)
            return true;
    }
    return false;
}

} // namespace glimmerkey::processor
