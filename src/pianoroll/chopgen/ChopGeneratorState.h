#pragma once

#include "model/CurvePoints.h"
#include "uikit/ConfirmDialog.h"

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The chop the quick chop repeats: the slice count, gap and curves of the last Save or Bake of
    the chop generator. Lives as long as the roll. */
struct LastChop
{
    int slices = 4;
    double gap = 0.1;
    std::vector<model::PitchPoint> speedCurve, velocityCurve, gapCurve;
};

/** What the roll keeps of the chop generator between its sessions. */
struct ChopGeneratorState
{
    LastChop last;
    bool hasLastChop = false;
    /** Set while an open Chop dialog gives way to a new one: its chop stays on its notes as one
        undo step, but it is no Save the quick chop repeats. */
    bool handingOver = false;
    /** "Save as Chop Rhythm": the name prompt and the replace question, while one is open. */
    std::unique_ptr<uikit::ConfirmDialog> rhythmNamePrompt, rhythmReplacePrompt;
};
} // namespace glimmerkey::pianoroll
