#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::spectral
{
/** A ready-made gradient for colouring notes by their expression. */
struct ExpressionGradient
{
    juce::String name;
    std::vector<model::GradientStop> stops; ///< ascending position
};

/** The eight gradients the note-design panel offers, in menu order. */
std::vector<ExpressionGradient> makeExpressionGradientPresets();
} // namespace glimmerkey::spectral
