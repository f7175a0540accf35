#pragma once

#include "model/NoteData.h"
#include "voice/takes/ExpressionCurvePolish.h"
#include "voice/takes/MusicalCurveSimplifier.h"

#include <vector>

namespace glimmerkey::voice
{
/** Reduction modes of recorded takes. */
enum RecordSimplifyMode
{
    recordSimplifyMusical = 0,
    recordSimplifyGeometric = 1,
    recordSimplifyRaw = 2
};

/** Geometric pitch tolerance for a strength 0..1: 0.008 x 10^strength semitones. */
double recordPitchTolerance (double strength);

/** The musical-simplifier options RecordSimplify uses for a pitch curve. */
SimplifyOptions recordPitchSimplifyOptions (const model::NoteData& note, bool highSample, double grid, double strength);

/** Reduces a recorded note's dense curves to a few editable points: pitch by `strength`, pressure,
    slide and pan by `strengthExpr`. Works only once per note: it needs the raw-take flag and clears
    it, also in raw mode. Pitch points inside captured LFO ranges are left alone. */
void RecordSimplify (model::NoteData& note, bool highSample, int mode, double grid, double strength,
                     double strengthExpr, bool lfoCaptured);

/** Reduces one expression or controller curve (values 0..1) by mode and strength; `scale` multiplies
    the tolerances and `maxSegmentBeats` (0 = none) limits plateaus and fitted spans. */
void simplifyExpressionCurve (std::vector<model::AutomationPoint>& curve, int mode, double strengthExpr,
                              double noteStart, double noteLength, double grid, bool hasLfo, bool highSample,
                              double scale, double maxSegmentBeats);
} // namespace glimmerkey::voice
