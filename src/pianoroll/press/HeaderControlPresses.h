#pragma once

#include "pianoroll/core/RollPress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollGridState;

/** Presses on the buttons at the grid's right edge (help, sketch states, link) and on the header
    bar's controls (Space pill, AUTO / TRIGGER / OFF, the settings gear, the tuning, groove,
    snapping and scale pills, the grid-settings button). Any mouse button works. Every press in
    the header bar outside the tool strip ends here, so the ruler and the grid never see it. */
bool pressHeaderControls (const RollContext& context, const RollPress& press);

/** AUTO (0) or TRIGGER (1): the roll's mode, the processor's mode and trigger switch, and the
    output back on. Without a processor only the roll's mode changes. */
void choosePlaybackMode (const RollContext& context, int mode);

/** The snapping pill's menu: 1 toggles time snapping, 2 pitch snapping; each says its state. */
juce::PopupMenu snappingMenu (const RollGridState& grid);

/** Shows the snapping menu at roll point `at` (at least 180 px wide, through the header's
    presenter when a test set one); the answer toggles its switch while the roll exists. */
void showSnappingMenuAt (const RollContext& context, juce::Point<float> at);
} // namespace glimmerkey::pianoroll
