#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What the roll's timer remembers from tick to tick. */
struct RollTimerState
{
    int tuningTick = 0;
    int instanceTick = 0;
    double lastTempo = 0.0;
    std::uint32_t tempoChangedMs = 0; ///< 0: settled
    bool recordingSeen = false;
    std::uint64_t linkedSourceVersion = 0;
    int otherInstances = 0;
    bool anyLayerAnalysing = false;
    bool activeLayerAnalysing = false;
    bool centreAfterScan = false;
    /** The audio side is told whether a drag of modes 3 or 4 runs. */
    bool processorDragFlag = false;
};
} // namespace glimmerkey::pianoroll
