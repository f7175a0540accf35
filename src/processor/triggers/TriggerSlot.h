#pragma once

#include <atomic>

namespace glimmerkey::processor
{
/** One of the eight poly trigger slots: a cue sounding for a held key, its notes placed on the
    local timeline from `startBeat` and played under the slot's trigger lane. Audio thread only. */
struct TriggerSlot
{
    bool active = false;
    int cue = -1;
    double startBeat = 0.0;      ///< local beat at which the cue's beat is placed
    double hitBeat = 0.0;        ///< local position when the key was hit
    double cueBeat = 0.0;
    double loopLength = -1.0;    ///< length of the cue's window in beats
    double loopBackOffset = 0.0; ///< loop-back point minus the cue's beat (0 when none)
    int note = -1;
    int channel = -1;
    int pitchWheel = 8192;
    int pressure = 0;
    int slide = 64;
    int velocity = 100;
};

/** What the roll reads of a slot. `active` is stored last (release) and read first (acquire). */
struct PublishedTriggerSlot
{
    std::atomic<bool> active { false };
    std::atomic<double> hitBeat { 0.0 }, cueBeat { 0.0 }, loopLength { -1.0 }, loopBackOffset { 0.0 };
    std::atomic<int> cue { -1 };
    std::atomic<int> colourIndex { 0 };
};
} // namespace glimmerkey::processor
