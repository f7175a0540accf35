#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** A drag amount as a gain: 0.02 at rest (and below), up to 2.0 at full (x of 1 or more). */
double dragGainCurve (double x) noexcept;

/** "Inferno", "Ice", "Viridis", "Mono", "Green"; below 0 the first, above 4 the last. */
juce::String spectrogramColourMapName (int index);

/** Keeps both Bezier handles of an expression point inside 0..1 (each offset within -value..1-value). */
void clampHandleOffsets (model::AutomationPoint& point) noexcept;

/** Below 0.1: the percentage with one decimal ("5.0%"); else a whole number ("50%"). */
juce::String percentText (double fraction);

/** The design panel's slider position of a note thickness: sqrt of (thickness - 0.02) / 1.98,
    held to 0..1 before the root. */
double noteThicknessToSlider (double thickness) noexcept;
} // namespace glimmerkey::pianoroll
