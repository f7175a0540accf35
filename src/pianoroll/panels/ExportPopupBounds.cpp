/*
 * Computes the card's rectangle in whole pixels, each scaled length being cut to an integer; the
 * MIDI card starts 280 units above the middle, half of 560.
 */
#include "pianoroll/panels/ExportPopupBounds.h"

namespace glimmerkey::pianoroll
{
juce::Rectangle<int> exportPopupBounds (int rollWidth, int rollHeight, bool midiTab, float scale) noexcept
{
    const auto scaled = [scale] (int length) { return (int) ((float) length * scale); };
    const int height = scaled (midiTab ? 560 : 430);
    const int top = rollHeight / 2 - scaled (215 + (midiTab ? 65 : 0));
    return { rollWidth / 2 - scaled (260), top, scaled (520), height };
}
} // namespace glimmerkey::pianoroll
