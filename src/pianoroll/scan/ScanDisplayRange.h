#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct ScanFrequencyRange;

/** The scan display's frequency band and the active layer's file tempo field. */
namespace scanDisplayRange
{
/** One band edge as text: 200 gives "200", 4186 gives "4.19k". */
juce::String formatHzShort (double hz);
/** The band as the panel shows it: "200-4.19k Hz", or "Full". */
juce::String label (const ScanFrequencyRange& range);
/** Opens the "Scan display range" prompt (nothing without an active layer). */
void openDialog (const RollContext& context);

/** Opens the file tempo field over `valueRect` (nothing without an active layer or a rectangle). */
void openBpmField (const RollContext& context, juce::Rectangle<float> valueRect);
/** Closes the field; with `commit` its number becomes the active layer's file tempo (not above
    0: none) and the layer is analysed again. */
void commitBpmField (const RollContext& context, bool commit);
/** The open field, or null. */
juce::TextEditor* bpmField (const RollContext& context);
} // namespace scanDisplayRange
} // namespace glimmerkey::pianoroll
