#pragma once

#include "pianoroll/core/RollLfoControlState.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollSessions;

namespace lfoDialogDoubleClick
{
/** A double-click on a pitch LFO's depth line (the LFO open on its note, or one whose span holds
    a selected segment) or on its label (the speed handle of an LFO of a selected note) opens the
    LFO generator on that LFO, over the span its anchor points give (the whole curve when they
    give none), with the LFO's own settings loaded. False when no LFO is there. */
bool open (RollSessions& sessions, const RollContext& context, const RollPress& press);

/** The pitch LFO whose depth line lies under the pointer: the LFO open on its note, or one whose
    span holds a selected segment of its note; unset when none. */
LfoRef depthLineAt (const RollContext& context, juce::Point<float> at);

/** The pitch LFO whose label (its speed handle, grown by 3 px) lies under the pointer, the open
    LFO's first; unset when none. */
LfoRef labelAt (const RollContext& context, juce::Point<float> at);
} // namespace lfoDialogDoubleClick
} // namespace glimmerkey::pianoroll
