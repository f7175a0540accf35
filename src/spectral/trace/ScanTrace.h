#pragma once

#include "model/NoteData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::spectral
{
/** The dense rows of a snapshot as the tracer reads them. */
struct ScanGrid
{
    const float* rows = nullptr; ///< frameCount x binCount, each row normalised to its maximum
    std::int32_t frameCount = 0, binCount = 348;
    double binsPerSemitone = 4.0, lowestPitch = 21.0;
    double spanStartBeat = 0.0, spanEndBeat = 0.0;
    double tempo = 120.0;
    const float* frameLevels = nullptr; ///< frameCount values, or null

    double frameCentreBeat (double frame) const noexcept
    {
        return spanStartBeat + (frame + 0.5) * (spanEndBeat - spanStartBeat) / std::max (frameCount, 1);
    }
};

/** The classic tracer's options. */
struct TraceSettings
{
    bool mono = true;
    std::int32_t maxVoices = 4;
    float peakFloor = 0.04f;
    float minSalience = 0.06f;
    double flatnessLimit = 0.45;
    std::int32_t harmonics = 8;
    double harmonicPower = 0.8;
    double octaveRatio = 0.35;
    double harmonicToleranceCents = 60.0;
    double continuationCents = 85.0;
    std::int32_t confirmFrames = 3;
    double gapMs = 45.0;
    double minNoteMs = 60.0;
    double splitCents = 80.0;
    double transitionMs = 90.0;
    double stableMs = 70.0;
    bool splitAtSemitones = false;
    double medianMs = 35.0;
    double simplifyCents = 5.0;
    double handleToleranceCents = 8.0;
    bool fitHandles = true;
    std::int32_t pitchReference = 0; ///< 0 median, 1 first frame, 2 one median window in
    std::int32_t minVelocity = 60, maxVelocity = 115;
};

/** A point of a traced note's pitch curve: time 0..1 across the note, semitones from its note. */
struct TracedPitchPoint
{
    double time = 0.0, value = 0.0;
    bool hasHandles = false;
    double outX = 0.0, outY = 0.0, inX = 0.0, inY = 0.0;
};

/** A note found by the tracer. */
struct TracedNote
{
    std::int32_t note = 60;
    double startBeat = 0.0, lengthBeats = 1.0;
    std::int32_t velocity = 100;
    double level = 1.0; ///< mean salience
    std::vector<TracedPitchPoint> points;
};

/** Harmonic-salience tracing of a whole grid into notes with pitch curves, sorted by start; empty
    when cancelled or when the grid is empty. */
std::vector<TracedNote> traceNotesFromScan (const ScanGrid& grid, const TraceSettings& settings, const std::atomic<bool>& cancel,
                                            const std::function<void (float)>& progress = {});

/** A point of a path drawn over a scan: a frame position and a MIDI pitch. */
struct TracePathPoint
{
    double frame = 0.0, pitch = 0.0;
};

/** The notes along a path drawn over the grid (the guided trace): the path picks the peaks to
    follow within `toleranceSemitones`; empty with fewer than two path points or an empty grid. */
std::vector<TracedNote> traceGuidedPath (const ScanGrid& grid, const TraceSettings& settings, const std::vector<TracePathPoint>& path,
                                         double toleranceSemitones = 1.5);

/** The sketch's notes for traced notes (curves, flat expression lanes). */
std::vector<model::NoteData> tracedNotesToNoteData (const std::vector<TracedNote>& notes, bool ghosted);
} // namespace glimmerkey::spectral
