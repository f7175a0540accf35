#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::extract
{
/** How an extraction ended. */
enum ExtractStatus : std::int32_t
{
    statusNone = 0,
    statusOk = 1,        ///< notes found
    statusEmpty = 2,     ///< the run completed without notes
    statusCancelled = 3,
    statusSuperseded = 4, ///< replaced by a newer request; callers ignore it
    statusFailed = 5      ///< `message` says why
};

/** A point of a note's pitch curve, relative to its note number. */
struct ExtractedBend
{
    double position = 0.0; ///< 0..1 of the note's length
    double cents = 0.0;
    double confidence = 0.0;
};

/** One note found in audio. */
struct ExtractedNote
{
    std::int32_t noteNumber = 60;
    double startBeat = 0.0;
    double lengthBeats = 1.0;
    std::int32_t velocity = 100;
    double confidence = 1.0;  ///< mean voicing confidence of the note's frames
    double centsOffset = 0.0; ///< how far the steady pitch lies above `noteNumber`
    std::vector<ExtractedBend> bends;
};

/** What an audio-to-notes extraction hands back: the request's identity, the notes, a status. */
struct ExtractionResult
{
    std::uint64_t generation = 0, jobId = 0;
    std::int32_t tag = 1, layerStamp = 0, layerId = -1;
    std::int64_t sketchRef = -1, sketchVersion = -1;
    std::int64_t startSample = 0, sampleCount = 0;
    juce::String backend;
    double minHz = 30.0, maxHz = 4200.0;
    bool spareFlag = true;
    double onsetSensitivity = 0.5, minNoteMs = 40.0, maxGapMs = 30.0, maxVibratoCents = 120.0;

    juce::String engine;
    ExtractStatus status = statusNone;
    juce::String message;
    std::vector<ExtractedNote> notes;
    juce::StringArray warnings;
    double evidenceMs = 0.0, notesMs = 0.0;
};
} // namespace glimmerkey::extract
