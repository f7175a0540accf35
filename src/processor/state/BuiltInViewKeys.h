#pragma once

#include "processor/state/ViewStateSchema.h"

#include <vector>

namespace glimmerkey::processor::state
{
/** How many window values the saved format held before the view-state mirror: they keep their
    places among the root attributes. */
constexpr int numBuiltInViewKeys = 63;

/** The declarations of the built-in keys, in index order (ViewStateSchema starts with them). */
std::vector<ViewKeyDeclaration> builtInViewKeyDeclarations();
} // namespace glimmerkey::processor::state

/** Handles of the window values the saved format held before the view-state mirror, named like
    their attributes. The values belong to the window: the editor, the roll, the edit dialogs and
    the video window read and write them through the mirror. */
namespace glimmerkey::processor::state::viewkeys
{
constexpr ViewKey<int> editorW { 0 };
constexpr ViewKey<int> editorH { 1 };
constexpr ViewKey<bool> loopMarkerGhosted { 2 };
constexpr ViewKey<bool> gridTuningOn { 3 };
constexpr ViewKey<int> gridTuningEdo { 4 };
constexpr ViewKey<int> gridTuningRoot { 5 };
constexpr ViewKey<bool> scaleLock { 6 };
constexpr ViewKey<bool> scaleFold { 7 };
constexpr ViewKey<bool> scalePredictor { 8 };
constexpr ViewKey<float> viewScrollX { 9 };
constexpr ViewKey<float> viewScrollY { 10 };
constexpr ViewKey<float> viewZoomX { 11 };
constexpr ViewKey<float> viewZoomY { 12 };
constexpr ViewKey<bool> exprPanelOpen { 13 };
constexpr ViewKey<double> joinLen { 14 };
constexpr ViewKey<bool> joinRand { 15 };
constexpr ViewKey<bool> joinSmart { 16 };
constexpr ViewKey<double> joinRMin { 17 };
constexpr ViewKey<double> joinRMax { 18 };
constexpr ViewKey<float> noteWidthFactor { 19 };
constexpr ViewKey<float> pitchPointSize { 20 };
constexpr ViewKey<juce::uint32> playheadColor { 21 };
constexpr ViewKey<float> playheadOpacity { 22 };
constexpr ViewKey<float> playheadThickness { 23 };
constexpr ViewKey<bool> spaceBarDAW { 24 };
constexpr ViewKey<int> uiTool { 25 };
constexpr ViewKey<bool> uiTriplet { 26 };
constexpr ViewKey<int> uiGridFixed { 27 };
constexpr ViewKey<bool> uiGridDotted { 28 };
constexpr ViewKey<bool> uiGridVis { 29 };
constexpr ViewKey<float> uiGridOp { 30 };
constexpr ViewKey<bool> uiClean { 31 };
constexpr ViewKey<bool> uiLinkPanel { 32 };
constexpr ViewKey<bool> uiReveal { 33 };
constexpr ViewKey<int> uiFollow { 34 };
constexpr ViewKey<double> uiMarker { 35 };
constexpr ViewKey<int> uiExprH { 36 };
constexpr ViewKey<int> uiEDO { 37 };
constexpr ViewKey<int> uiTab { 38 };
constexpr ViewKey<double> uiRampD { 39 };
constexpr ViewKey<double> uiRampT { 40 };
constexpr ViewKey<bool> uiRampExt { 41 };
constexpr ViewKey<bool> uiRampEnd { 42 };
constexpr ViewKey<double> uiStrumAmt { 43 };
constexpr ViewKey<int> uiStrumDir { 44 };
constexpr ViewKey<bool> uiStrumKeep { 45 };
constexpr ViewKey<double> uiNoteLen { 46 };
constexpr ViewKey<int> uiKbOctave { 47 };
constexpr ViewKey<bool> autoColor { 48 };
constexpr ViewKey<bool> exprPitchGlobal { 49 };
constexpr ViewKey<double> exprPitchMin { 50 };
constexpr ViewKey<double> exprPitchMax { 51 };
constexpr ViewKey<bool> exprPitchHz { 52 };
constexpr ViewKey<juce::String> videoPath { 53 };
constexpr ViewKey<double> videoAnchorBeat { 54 };
constexpr ViewKey<double> videoAnchorSec { 55 };
constexpr ViewKey<double> videoFps { 56 };
constexpr ViewKey<double> videoTimeOffset { 57 };
constexpr ViewKey<bool> videoOnTop { 58 };
constexpr ViewKey<bool> tuneSnapOn { 59 };
constexpr ViewKey<int> tuneSnapIdx { 60 };
constexpr ViewKey<double> tuneSnapHz { 61 };
constexpr ViewKey<int> tuneRootSrc { 62 };
} // namespace glimmerkey::processor::state::viewkeys
