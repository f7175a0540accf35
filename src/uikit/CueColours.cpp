/*
 * Picks one of eight fixed colours; adding 8 after the remainder keeps negative indices in range,
 * so -1 selects entry 7.
 */
#include "uikit/CueColours.h"

namespace glimmerkey::uikit
{
juce::Colour cueColour (int colorIndex) noexcept
{
    static const juce::uint32 colours[] = { 0xff22d3ee, 0xfff59e0b, 0xffa78bfa, 0xff34d399,
                                            0xfff472b6, 0xff60a5fa, 0xfffbbf24, 0xfffb923c };
    return juce::Colour (colours[((colorIndex % 8) + 8) % 8]);
}
} // namespace glimmerkey::uikit
