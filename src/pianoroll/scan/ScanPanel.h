#pragma once

#include "pianoroll/core/RollGestureKind.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/scan/ScanPanelLayout.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct ScanExtractionSession;
struct ScanExtractionState;

inline constexpr RollGestureKind scanPanelMoveKind { "scanPanelMove", false, true };
inline constexpr RollGestureKind scanPanelSliderKind { "scanPanelSlider", false, false };

/** The floating card of the scan layers: the list of layers, the tabs of the active layer's look,
    the monitor strip, and the menus of its header, swatches and frame. */
namespace scanPanel
{
ScanPanelState& stateOf (const RollContext& context);
/** The panel as the roll's state and size place it now (empty without an active layer). */
ScanPanelLayout layoutOf (const RollContext& context);

/** A press over the panel: left presses act on its controls (not while locked), right presses open
    its menus. True when the panel took the press. */
bool press (const RollContext& context, const RollPress& press);

/** The panel's paint pass. */
juce::Rectangle<int> paint (const RollPaintContext& paint, ScanPanelState& panel, const ScanExtractionSession& extraction);
/** What the EXTRACT tab's layout needs to know. */
void fillExtractInputs (PanelInputs& in, const ScanExtractionSession& session, const ScanExtractionState& state);

/** CLEAR: every layer removed, with a warning that counts them. */
void clearAll (const RollContext& context);
/** The monitor choice: 0 the audio alone, 1 the synth alone, 2 both. */
void setMonitor (const RollContext& context, int choice);
/** Which monitor choice shows for the active layer. */
int monitorChoice (const RollContext& context);
} // namespace scanPanel
} // namespace glimmerkey::pianoroll
