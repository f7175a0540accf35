/*
 * Samples lanes at the given beats, converts each value to the integer its controller takes and
 * writes an event when that differs from the lane's last one. The memory of sent values goes by
 * lane position, so it is rebuilt whenever the snapshot's version changes. The snapshot stays in
 * use from the read at the start to the release at the end; an early return between them would
 * skip the release.
 */
#include "processor/engine/CCLaneRenderer.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{

int CCLaneRenderer::renderCCLanes (const double* beats, const int* sampleOffsets, int count,
                                   model::CCLaneEvent* outEvents, int* outOffsets) noexcept
{
    sequence.readCCLanesForAudio (reader);
    const auto* snapshot = reader.get();

    int written = 0;
    if (snapshot != nullptr && ! snapshot->lanes.empty())
    {
        const auto& lanes = snapshot->lanes;
        // Published lanes come with a new version: every slot sends its lane's value again.
        if (snapshot->version != lastLanesVersion)
        {
            lastLanesVersion = snapshot->version;
            laneSlotCount = std::min<std::uint64_t> (lanes.size(), (std::uint64_t) maxLaneSlots);
            for (std::size_t k = 0; k < laneSlotCount; ++k)
                laneOutput[k] = { lanes[k].laneId, -1 };
        }

        // Points form the outer loop, so events come out in the order of the sample offsets.
        for (int j = 0; j < count; ++j)
        {
            for (std::size_t k = 0; k < laneSlotCount; ++k)
            {
                const auto& lane = lanes[k];
                double v = lane.valueAt (beats[j]);
                if (! std::isfinite (v))
                    v = 0.0;

                // The cast truncates, so the added 0.5 rounds: 0.5 gives 8192 on a bend lane and
                // 64 on a control change. The limit of 1.0e9 keeps a huge value within int before
                // the cast.
                int d;
                if (lane.controller <= -1000)
                    d = (int) juce::jlimit (-1.0e9, 1.0e9, v * 1000.0 + 0.5);
                else if (lane.controller == -1)
                    d = juce::jlimit (0, 16383, (int) juce::jlimit (-1.0e9, 1.0e9, v * 16383.0 + 0.5));
                else
                    d = juce::jlimit (0, 127, (int) juce::jlimit (-1.0e9, 1.0e9, v * 127.0 + 0.5));

                auto& slot = laneOutput[k];
                // lastSent changes only together with a written event; marking a value that did
                // not fit would lose it until the lane moved again.
                if (d != slot.lastSent && written < maxEventsPerRender)
                {
                    slot.lastSent = d;
                    outEvents[written] = { lane.controller, lane.channel, d };
                    outOffsets[written] = sampleOffsets[j];
                    ++written;
                }
            }
        }
    }

    reader.release();
    return written;
}

void CCLaneRenderer::resetCCLaneOutput() noexcept
{
    for (std::size_t k = 0; k < laneSlotCount; ++k)
        laneOutput[k].lastSent = -1;
}

} // namespace glimmerkey::processor
