#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::voice
{
/** The triangle shape of one LFO cycle: (0, 0), (0.25, 1), (0.75, -1), (1, 0), no handles. */
std::vector<model::PitchPoint> triangleLfoShape();

/** Finds steady vibrato in a note's pitch curve and captures each steady stretch as a pitch LFO riding
    on the vibrato's centre line, when the rendered LFO reproduces the performance closely enough. */
struct LFODetect
{
    /** Thresholds of the search; `standard()` and `strict()` are the rows the callers use. */
    struct Options
    {
        double minSwing = 0.12;       ///< semitones between neighbouring extrema of a half-cycle
        int minCycles = 3;
        double periodLowRatio = 0.3;  ///< shortest half-period, as a fraction of the median
        double periodHighRatio = 3.0; ///< longest half-period, as a multiple of the median
        int maxGap = 3;               ///< most consecutive small half-cycles inside a run
        double minFitTolerance = 0.08;
        double fitDepthRatio = 0.55;

        static Options standard() { return {}; }
        static Options strict() { return { 0.2, 4, 0.3, 3.0, 3, 0.12, 0.55 }; }
    };

    /** Why a search found nothing (or what it found); `run` only adds to it. */
    struct Stats
    {
        int extremaCount = 0;
        int runCount = 0;
        int longestRun = 0;
        int shortRuns = 0;
        int irregularRuns = 0;
        int candidateCount = 0;
        double bestError = -1.0;     ///< smallest best-shape error of any tried candidate
        double bestTolerance = 0.0;  ///< the tolerance that applied to it
        int capturedCount = 0;
    };

    /** One steady stretch: its centre line, the pitch points it covers and its LFO. */
    struct Candidate
    {
        std::vector<model::PitchPoint> centreLine;
        int firstIndex = 0;
        int lastIndex = 0;
        bool inverted = false;
        model::PitchLfo lfo;
    };

    /** Captures vibrato as pitch LFOs; returns how many. The note's pitch points and pitch LFO list
        are written only when that number is above 0. `stats` may be null. */
    static int run (model::NoteData& note, const Options& options, Stats* stats = nullptr);

    /** The same search on a note left as it is: the pitch points and pitch LFOs `run` would give
        it go into `points` and `lfos`, which hold them only when the number returned is above 0.
        Lists the search needs on the way are the calling thread's own, kept from note to note. */
    static int find (const model::NoteData& note, const Options& options, Stats* stats,
                     std::vector<model::PitchPoint>& points, std::vector<model::PitchLfo>& lfos);

    /** The sine and square shapes the detector tries (the triangle is `triangleLfoShape`). */
    static std::vector<model::PitchPoint> sineShape();
    static std::vector<model::PitchPoint> squareShape();
};

/** The points with, for every selected candidate, its covered points replaced by its centre line. */
std::vector<model::PitchPoint> mergeCandidatePoints (const std::vector<model::PitchPoint>& points,
                                                     const std::vector<LFODetect::Candidate>& candidates,
                                                     const std::vector<bool>& selected);
} // namespace glimmerkey::voice
