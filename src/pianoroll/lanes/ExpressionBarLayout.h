#pragma once

#include "pianoroll/lanes/LanesState.h"

namespace glimmerkey::model
{
struct CCAutomationLane;
}

namespace glimmerkey::pianoroll
{
/** What the expression bar is laid out from. */
struct ExpressionBarInputs
{
    float scale = 1.0f;
    float barTop = 0.0f;
    float barHeight = 40.0f;
    float componentWidth = 0.0f;
    float gridRight = 0.0f;
    bool open = false; ///< open, or still closing
    int tab = 0;       ///< 0 velocity, 1 pressure, 2 slide, 3 pan, 4 a CC lane
    int ccLaneId = -1;
    const std::vector<model::CCAutomationLane>* lanes = nullptr;
    juce::Rectangle<float> helpPanel; ///< the shortcut help panel while shown
};

/** The fixed tabs' labels and colours, and a CC lane's chip text. */
const char* laneTabLabel (int tab) noexcept;
juce::Colour laneTabColour (int tab) noexcept;
juce::String ccLaneChipText (const model::CCAutomationLane& lane);
/** The width of "EXPRESSION" in the bar's font. */
float expressionLabelWidth (float scale);

/** Lays the bar out: the toggle, the header buttons, the tab strip (revealing a newly selected
    chip once through `state`'s scroll), the mode pills' left bound and the collapsed bar's slot.
    Writes `state.areas` and returns them. */
const ExpressionBarAreas& layoutExpressionBar (const ExpressionBarInputs& in, LanesState& state);

/** The tab that the panel shows: a CC tab whose lane is gone falls back to velocity. */
int shownLaneTab (int tab, int ccLaneId, const std::vector<model::CCAutomationLane>& lanes) noexcept;
} // namespace glimmerkey::pianoroll
