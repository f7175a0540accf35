#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::voice
{
/** Thresholds of the take polish; the default constructor gives the values full-strength takes use. */
struct TakePolishParams
{
    double levelSnapWindow = 0.35;  ///< snap within this fraction of `levelStep`; 0 turns snapping off
    double levelStep = 1.0;         ///< pitch grid step in semitones
    double rmsTolerance = 0.2;
    double relativeTolerance = 0.06;
    double straightThreshold = 0.3;
    double peakProminence = 0.8;
    double flatStep = 0.02;         ///< largest step between neighbours inside a stall
    double flatTolerance = 0.1;     ///< largest step that counts as flat in the corner test
    double maxTolerance = 0.28;
    double maxPlateauBeats = 0.3;   ///< longest stall a glide may run through
    double minApproachBeats = 0.03;
    double maxTimeShiftBeats = 0.1; ///< largest move of the light time quantize
};

/** Removes a pitch curve that stays within 0.02 semitone of 0 without handles (and without pitch
    LFOs); true when it did. */
bool clearFlatPitchCurve (model::NoteData& note);

/** The last, strongest pass over a note's pitch curve: snaps levels to the pitch grid, lets glides run
    through short stalls, joins points into single segments and moves inner points onto the beat grid
    when close. Points that belong to a pitch LFO are never touched. True when the note changed. */
bool TakePolish (model::NoteData& note, double gridBeats, const TakePolishParams& params = {});

/** TakePolish in two steps, for a note that must stay as it is while it is worked on: the curve
    the polish gives it into `curve` (false when the note would not change; `curve` is then left
    alone), and then the note taking that curve, its pitch LFOs' anchors following. */
bool polishedPitchCurve (const model::NoteData& note, double gridBeats, const TakePolishParams& params,
                         std::vector<model::PitchPoint>& curve);
void takePolishedCurve (model::NoteData& note, std::vector<model::PitchPoint>&& curve);
} // namespace glimmerkey::voice
