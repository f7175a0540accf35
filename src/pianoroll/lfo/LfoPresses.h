#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct HitTarget;
struct RollContext;
struct RollPress;

/** The add-LFO tab (the pull-up rail over a selected note or segment) at a point, or null. It is
    hit only where it is drawn, its line and end ticks, so a click for the next note of a melody in
    the row above does not land on it unseen; the hover lights up exactly this area. */
const HitTarget* lfoTabAt (const RollContext& context, juce::Point<float> at);

/** The presses on pitch LFOs, for any tool, before the pitch-curve presses: an add-LFO tab makes
    a sine LFO of almost no depth over its span and drags its depth up; the speed handle drags the
    cycles; the depth handle scales the depth. */
bool pressPitchLfo (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
