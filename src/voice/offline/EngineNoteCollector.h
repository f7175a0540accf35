#pragma once

#include "model/NoteData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
/** Builds recorded notes from the voice engine's MIDI (channel 16): note-on and note-off with their
    times in samples, pitch bends as pitch points relative to the note, channel pressure and CC74 as
    the pressure and slide curves. The notes carry the raw-take flag for the take chain. */
class EngineNoteCollector
{
public:
    EngineNoteCollector (double sampleRate, double tempoBpm, double bendRange);

    /** One message at sample time `at`. */
    void add (const juce::MidiMessage& message, int64_t at);
    /** Ends a note still sounding at `at` and returns every note, in start order. */
    std::vector<model::NoteData> finish (int64_t at);

private:
    struct Point
    {
        int64_t at;
        double value;
    };
    struct Open
    {
        int note = -1;
        int velocity = 100;
        int64_t start = 0;
        std::vector<Point> bends, pressure, slide;
    };

    void close (int64_t at);
    double beats (int64_t samples) const noexcept { return (double) samples / sampleRate * tempo / 60.0; }

    double sampleRate, tempo, bendRange;
    double currentBend = 0.0;
    Open open;
    std::vector<model::NoteData> notes;
};
} // namespace glimmerkey::voice
