#pragma once

#include "model/NoteData.h"

#include <utility>
#include <vector>

namespace glimmerkey::model
{

// The steps of cutting a note in two at note time c (0 < c < 1): each curve is divided so that
// both halves keep the shape of the uncut note.

template <typename T>
using SplitHalves = std::pair<std::vector<T>, std::vector<T>>;

/** Pitch points of the left and right half; the point at the cut takes value v. */
SplitHalves<PitchPoint> splitPitchPoints (const std::vector<PitchPoint>& points, double c, double v);

/** Expression points of the left and right half. */
SplitHalves<AutomationPoint> splitExpressionPoints (const std::vector<AutomationPoint>& points, double c);

SplitHalves<PitchLfo> splitPitchLfos (const std::vector<PitchLfo>& lfos, double c);
SplitHalves<ExpressionLfo> splitExpressionLfos (const std::vector<ExpressionLfo>& lfos, double c);

/** The two halves of a note cut at an absolute beat inside it (ids are the caller's business). */
std::pair<NoteData, NoteData> splitNoteData (const NoteData& source, double beat);

} // namespace glimmerkey::model
