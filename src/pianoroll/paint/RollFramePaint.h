#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace glimmerkey::prefs
{
class PaintReport;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
class RollPaintPasses;
class PaintProbe;
struct RollPaintTimings;

/** Calls `use` with a paint context over `g` for the roll as it stands (its notes, lanes, spelling,
    scan layers and clocks): what a frame paints with, and what pictures taken outside a paint use. */
void withRollPaintContext (juce::Graphics& g, const RollContext& context,
                           const std::function<void (const RollPaintContext&)>& use);

/** One whole frame of the roll: the upkeep paint needs first (timeline growth, caches), then every
    paint pass in order over the roll's current notes, lanes, spelling and scan layers. `report`
    (may be null) lists the passes that ran; `timings` (may be null) takes each section's and the
    whole frame's time. */
void paintRollFrame (juce::Graphics& g, const RollContext& context, const RollPaintPasses& passes, prefs::PaintReport* report,
                     RollPaintTimings* timings = nullptr, PaintProbe* probe = nullptr);
} // namespace glimmerkey::pianoroll
