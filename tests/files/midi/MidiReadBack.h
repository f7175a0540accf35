#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace glimmerkey::test
{
/** One channel or meta event of a MIDI file as an independent reader sees it. */
struct ReadEvent
{
    int track = 0;
    long tick = 0;
    int channel = 0; ///< 1..16; 0 for meta events
    std::string kind; ///< on, off, cc, bend, pressure, polyat, program, meta
    std::string a, b;

    int dataA() const { return std::stoi (a); }
    int dataB() const { return std::stoi (b); }
};

/** Reads a MIDI file with python3-mido and with midicsv (scripts/midi-readback.py), in one
    run. `available` is false when a reader failed; `agree` tells whether both gave the same events. */
struct MidiReadBack
{
    bool available = false;
    bool agree = false;
    std::vector<ReadEvent> events; ///< as mido read them
    juce::String differences;

    static MidiReadBack of (const juce::File& midiFile);

    std::vector<ReadEvent> channelEvents (int channel) const;
    std::vector<ReadEvent> ofKind (const std::string& kind) const;
};
} // namespace glimmerkey::test
