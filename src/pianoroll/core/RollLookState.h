#pragma once

#include "pianoroll/core/NoteDesignState.h"
#include "spectral/ExpressionGradientPresets.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** How notes and the playhead are drawn, as the user set them. */
struct RollLookState
{
    float noteWidthFactor = 0.35f;
    float pitchPointSize = 10.0f;
    std::uint32_t playheadColour = 0xFFFBBF24;
    float playheadOpacity = 1.0f;
    float playheadThickness = 2.0f;
    bool frequencyLabels = false;
    double referenceHz = 440.0; ///< A4 for labels in hertz
    NoteDesignState design;
    NewNoteExpression newNoteExpression;
    /** The colour picker's hue, saturation and brightness. */
    float pickerHue = 0.0f, pickerSaturation = 0.0f, pickerBrightness = 0.0f;
    bool flatBackground = false; ///< the design modal's "Flat Background": no black-key rows
    bool cleanUi = false;        ///< the design modal's "Clean UI": no labels or baselines
    /** Notes coloured by pitch map a fixed range (else the sketch's own range) onto the gradient. */
    bool exprPitchGlobal = false;
    double exprPitchMin = 0.0, exprPitchMax = 127.0;
    bool exprPitchHz = false; ///< the range shows in hertz, else as note names
    /** The named expression gradients the design panel offers (the built-in ones, filled when
        the roll is built). */
    std::vector<spectral::ExpressionGradient> expressionGradients;
};
} // namespace glimmerkey::pianoroll
