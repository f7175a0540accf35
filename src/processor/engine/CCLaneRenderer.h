#pragma once

#include "model/CCLaneTypes.h"
#include "model/NoteSequence.h"

#include <array>
#include <cstdint>

namespace glimmerkey::processor
{

/** Turns the published CC lanes of one sequence into controller events, a value only when its
    integer form changes. The memory of what was sent is the renderer's own, one slot per lane
    position. Audio thread only: no lock, no allocation. */
class CCLaneRenderer
{
public:
    static constexpr int maxLaneSlots = 1024;
    static constexpr int maxEventsPerRender = 128;

    explicit CCLaneRenderer (model::NoteSequence& lanesOf) noexcept : sequence (lanesOf) {}

    /** Evaluates every lane (at most 1024) at each beat and writes at most 128 events with their
        sample offsets; returns the number written. A value that does not fit goes out at a later
        render. */
    int renderCCLanes (const double* beats, const int* sampleOffsets, int count, model::CCLaneEvent* outEvents,
                       int* outOffsets) noexcept;
    /** Makes every lane send its value again at the next render. */
    void resetCCLaneOutput() noexcept;

private:
    struct LaneOutputSlot
    {
        int laneId = 0;
        int lastSent = -1;
    };

    model::NoteSequence& sequence;
    model::CCLaneSnapshotReader reader;
    std::array<LaneOutputSlot, (std::size_t) maxLaneSlots> laneOutput {};
    std::uint64_t laneSlotCount = 0;
    std::uint64_t lastLanesVersion = 0;
};

} // namespace glimmerkey::processor
