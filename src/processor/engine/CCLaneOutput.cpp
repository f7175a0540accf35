/*
 * Spreads sampling points over a block and turns the lane values rendered at them into MIDI events
 * or macro changes; emitCCLanes builds the schedule once, then sends the events one by one.
 */
#include "processor/engine/CCLaneOutput.h"

#include "processor/engine/MidiOut.h"

#include <algorithm>

namespace glimmerkey::processor
{
CCLaneSchedule CCLaneSchedule::forBlock (double startBeat, double blockBeats, int numSamples) noexcept
{
    CCLaneSchedule schedule;
    // Rounds up, so 100 samples give 163 / 64 = 2 points, 50 samples apart; 1024 samples hit the
    // limit of 8, 128 apart. An empty block still gets one point, at its start.
    schedule.count = numSamples > 0 ? std::min ((numSamples + 63) / 64, maxPoints) : 1;
    const int step = numSamples > 0 ? numSamples / schedule.count : 0;
    for (int i = 0; i < schedule.count; ++i)
    {
        schedule.beats[(std::size_t) i] = startBeat + (double) i / schedule.count * blockBeats;
        schedule.samples[(std::size_t) i] = i * step;
    }
    return schedule;
}

void sendCCLaneEvent (juce::MidiBuffer& midi, int controller, int channel, int value, int sample,
                      MacroParameterSink* macros) noexcept
{
    sample = std::max (sample, 0);
    if (controller <= -1000)
    {
        // -1003 gives macro 3. An index above 127 or a null sink drops the event.
        const int macro = -1000 - controller;
        if (macro <= 127 && macros != nullptr)
            macros->setMacroValue (macro, (float) std::clamp (value / 1000.0, 0.0, 1.0));
        return;
    }

    const int nibble = std::clamp (channel - 1, 0, 15);
    // Codes from -3 to -999 and those above 127 match no branch and send nothing.
    if (controller == -1)
        MidiOut::bend (midi, sample, nibble, value);
    else if (controller == -2)
        MidiOut::pressure (midi, sample, nibble, value);
    else if (controller >= 0 && controller <= 127)
    {
        if (channel <= 0)
            for (int c = 0; c < 16; ++c)
                MidiOut::controller (midi, sample, c, controller, value);
        else
            MidiOut::controller (midi, sample, nibble, controller, value);
    }
}
} // namespace glimmerkey::processor
