#include "pianoroll/panels/ExportPopupBounds.h"

namespace glimmerkey::pianoroll
{
juce::Rectangle<int> exportPopupBounds (int rollWidth, int rollHeight, bool midiTab) noexcept
{
    const int height = midiTab ? 560 : 430;
    const int top = rollHeight / 2 - 215 - (midiTab ? 65 : 0);
    return { rollWidth / 2 - 260, top, 520, height };
}
} // namespace glimmerkey::pianoroll
