#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The presses on pitch LFOs, for any tool, before the pitch-curve presses: an add-LFO tab makes
    a sine LFO of almost no depth over its span and drags its depth up; the speed handle drags the
    cycles; the depth handle scales the depth. */
bool pressPitchLfo (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
