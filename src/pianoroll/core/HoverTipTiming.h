#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** When hover tips show: half a second after a control set texts that differ from the tip's. */
namespace hovertips
{
inline constexpr double delayMs = 500.0;

/** Milliseconds on the roll's clock, high resolution: what a tip's show time is counted in. */
double nowMs (const RollContext& context);

/** The pointer rests on a control with these texts: the same texts only move the anchor (the
    delay runs on); others replace the tip, which shows after the delay. */
void set (const RollContext& context, juce::Rectangle<float> anchor, const juce::String& title, const juce::String& body,
          const juce::String& detail);

/** Whether the tip has texts and its show time has come. */
bool due (const RollContext& context);
} // namespace hovertips
} // namespace glimmerkey::pianoroll
