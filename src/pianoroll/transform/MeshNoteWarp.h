#pragma once

#include "pianoroll/transform/FreeTransformState.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** What the time warp of one transformed note needs: the source note, its length, the new start
    and length, the mesh, the base pitch, whether only some of its points move and whether the
    transform turned it around. */
struct NoteWarpContext
{
    const model::NoteData& source;
    double length = 1.0;
    double newStart = 0.0, newLength = 1.0;
    const FreeTransformState& mesh;
    double basePitch = 60.0;
    bool pointsMode = false;
    bool reversed = false;
};

/** Where a position t (0..1) of the source note lies in the transformed note (0..1). */
double warpNotePosition (const NoteWarpContext& context, double t) noexcept;

/** Carries an edited expression curve through the time warp (handles dropped, re-sorted). */
void warpExpressionCurve (const NoteWarpContext& context, std::vector<model::AutomationPoint>& curve, bool edited);

/** Which samples a curve needs to stay within `tolerance` (vertically) of them all: the ends,
    the forced ones and those the iterative Douglas-Peucker split keeps. */
std::vector<bool> simplifyCurveSamples (const std::vector<double>& xs, const std::vector<double>& ys,
                                        const std::vector<bool>& forcedKeep, double tolerance);

/** The source note warped through the mesh: start, length, note number, pitch curve, expression
    curves, LFOs, chop data and runtime overrides. `indexMap` (when given) receives, per source
    pitch point, the index it has in the result or -1. */
model::NoteData transformNoteThroughMesh (const FreeTransformState& state, const model::NoteData& source,
                                          std::vector<int>* indexMap = nullptr);
/** As transformNoteThroughMesh, written over `out` (whose storage a previous warp may lend). */
void transformNoteInto (const FreeTransformState& state, const model::NoteData& source, model::NoteData& out,
                        std::vector<int>* indexMap = nullptr);
} // namespace glimmerkey::pianoroll
