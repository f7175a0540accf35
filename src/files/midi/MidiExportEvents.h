#pragma once

#include "files/midi/MidiExportOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::files
{
/** The small event writers every export format shares. Times are beats; an event goes into the
    track at ticks-per-quarter-note x beat and keeps its place among events of the same time. */
class MidiExportEvents
{
public:
    MidiExportEvents (juce::MidiMessageSequence& track, const MidiExportOptions& options) noexcept;

    void add (const juce::MidiMessage& message, double beat);
    void noteOn (int channel, int noteNumber, int velocity, double beat);
    void noteOff (int channel, int noteNumber, int velocity, double beat);
    void pitchBend (int channel, int value, double beat);
    void controller (int channel, int number, int value, double beat);
    void channelPressure (int channel, int value, double beat);

    /** The RPN message group: 101 = 0, 100 = rpn, 6 = value, 38 = 0, then the null RPN. */
    void rpnSetup (int channel, int rpn, int value, double beat);

    /** The 14-bit bend of a pitch offset (semitones): offset / divisor x 8192 rounded half to even,
        centred on 8192 and clamped. The divisor is the bend range when it is 2 or more, else 1. */
    static int bendValue (double semitones, int bendRange) noexcept;
    /** A 0..1 expression value as 0..127, truncated. */
    static int expressionValue (double value) noexcept;
    /** The pitch offset of a note (curve plus micro pitch) at a beat of the export. */
    static double pitchOffsetAt (const MidiExportNote& note, double exportBeat) noexcept;

private:
    juce::MidiMessageSequence& track;
    double ticksPerBeat;
};

/** `addRpnSetup`: the RPN group on one channel at a beat. */
void addRpnSetup (juce::MidiMessageSequence& track, const MidiExportOptions& options, int channel, int rpn,
                  int value, double beat);
} // namespace glimmerkey::files
