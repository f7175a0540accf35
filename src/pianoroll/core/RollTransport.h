#pragma once

#include <atomic>

namespace glimmerkey::pianoroll
{
/** The transport as the window's timer hands it to the roll: the playhead beat and whether the
    transport plays. Atomic, so a reader never sees half a value. */
struct RollTransport
{
    std::atomic<double> playheadBeat { 0.0 };
    std::atomic<bool> playing { false };
    /** The last host beat the roll showed while following the host. */
    double lastHostBeat = -1.0e9;
};
} // namespace glimmerkey::pianoroll
