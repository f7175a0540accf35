#pragma once

#include "model/NoteData.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/takes/TakeChain.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::voice
{
/** Turns a recording of a sung or played melody into notes with pitch bends and pressure: the
    audio is analysed frame by frame, played through a private voice engine exactly as live input
    would be, the engine's MIDI becomes raw recorded notes, and each note goes through the take
    chain (vibrato capture, simplification, polish). Runs on any thread; nothing is shared. */
class VoiceFileTranscriber
{
public:
    struct Options
    {
        double analysisRate = 48000.0; ///< the file is decoded to this rate
        int hopSamples = 128;          ///< analysis hop, as live voice input uses
        int pitchDecimation = 1;       ///< 4 reaches down to 70 Hz at the cost of onset timing
        double tempoBpm = 120.0;       ///< converts seconds to beats
        double bendRange = 48.0;
        /** Scales the recording so its loudest sample sits at this level (0 = as it is), so a quiet
            recording still passes the note gates. */
        float normalisePeak = 0.5f;
        bool autoTune = false;         ///< pull pitches toward the scale as the live engine can
        bool noiseStartsNotes = false; ///< the live engine's voiceless starts (off: noise is ignored)
        int noteEntryMode = 0;
        bool processTakes = true;
        TakeChainSettings takeChain;
    };

    struct Result
    {
        bool ok = false;
        juce::String error;
        std::vector<model::NoteData> notes;
        /** Every analysis frame as the voice engine heard it (the frames the notes were made
            from), positions in samples at analysisRate. */
        std::vector<TrackerFrame> frames;
        double seconds = 0.0;
    };

    /** Decodes and transcribes an audio file; a file that does not decode gives a clear error. */
    static Result transcribeFile (const juce::File& file, const Options& options);
    /** Transcribes mono samples at `sampleRate`. */
    static Result transcribeSamples (const float* samples, int64_t count, double sampleRate, const Options& options);
    /** Transcribes frames already analysed (a live take's), positions in samples at `sampleRate`
        from the first sample of the recording, which is `count` samples long. */
    static Result transcribeFrames (std::vector<TrackerFrame> frames, int64_t count, double sampleRate, const Options& options);
};
} // namespace glimmerkey::voice
