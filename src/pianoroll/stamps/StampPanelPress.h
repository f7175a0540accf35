#pragma once

#include "pianoroll/stamps/StampPanelLayout.h"

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollGeometry;
class RollLayout;

/** What the panel's layout reads from the roll as it stands. */
StampPanelInputs stampPanelInputs (const RollState& state, const RollGeometry& geometry, const RollLayout& layout,
                                   const prefs::Preferences* preferences);
StampPanelLayout currentStampPanel (const RollContext& context);

/** A press inside the stamp panel (both tabs and the collapsed bar); true when taken. */
bool pressStampPanel (const RollContext& context, const RollPress& press);

/** The right press on a chip of the Custom family: Edit or Delete that chord. */
bool pressCustomChordMenu (const RollContext& context, const RollPress& press);

/** Panel and gate-slider drags while they run; the release ends them. */
struct StampPanelDrag
{
    bool panel = false, gate = false;
    juce::Point<float> last;
};
} // namespace glimmerkey::pianoroll
