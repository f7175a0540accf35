#pragma once


#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct StampState;
struct StampStrokeState;
struct StampTuningCache;

/** The chord ghost at the pointer (or the chord being placed) with its label, drawn where the
    tuned notes will sound (`tuning` keeps the snapped notes between repaints). */
juce::Rectangle<int> paintStampGhost (const RollPaintContext& paint, const StampState& stamp, const StampStrokeState& stroke, StampTuningCache& tuning);
/** The chosen pattern's ghost at the pointer on the Patterns tab, with its label. */
juce::Rectangle<int> paintPatternGhost (const RollPaintContext& paint, StampState& stamp, const StampStrokeState& stroke, StampTuningCache& tuning);
/** The stamp panel (or its collapsed bar). */
juce::Rectangle<int> paintStampPanel (const RollPaintContext& paint, const StampState& stamp);
} // namespace glimmerkey::pianoroll
