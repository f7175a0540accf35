/*
 * Builds the fixed list of ready-made gradients, each a display name with stops that pair a
 * position with an ARGB colour. In each preset the stops ascend from exactly 0.0 to exactly 1.0
 * and every colour is opaque.
 */
#include "spectral/ExpressionGradientPresets.h"

namespace glimmerkey::spectral
{
std::vector<ExpressionGradient> makeExpressionGradientPresets()
{
    // U+2192 is the rightwards arrow; making it from its code point keeps the source plain ASCII,
    // so the names don't depend on the encoding the compiler assumes.
    const auto arrow = juce::String::charToString ((juce::juce_wchar) 0x2192);
    return {
        { "Cool " + arrow + " Hot", { { 0.0f, 0xff0066ff }, { 0.25f, 0xff00ccff }, { 0.5f, 0xff22c55e }, { 0.75f, 0xfffbbf24 }, { 1.0f, 0xffef4444 } } },
        { "Ice " + arrow + " Fire", { { 0.0f, 0xff0066ff }, { 0.35f, 0xff00ccff }, { 0.5f, 0xffffffff }, { 0.65f, 0xffffcc00 }, { 1.0f, 0xffff3300 } } },
        { "Neon Pulse", { { 0.0f, 0xff00ff88 }, { 0.5f, 0xffff00ff }, { 1.0f, 0xff00ff88 } } },
        { "Sunset", { { 0.0f, 0xff4c1d95 }, { 0.33f, 0xffec4899 }, { 0.66f, 0xfff97316 }, { 1.0f, 0xfffbbf24 } } },
        { "Ocean", { { 0.0f, 0xff0c4a6e }, { 0.5f, 0xff0891b2 }, { 1.0f, 0xff6ee7b7 } } },
        { "Mono Fade", { { 0.0f, 0xff1a1a2e }, { 1.0f, 0xff22c55e } } },
        { "Rainbow",
          { { 0.0f, 0xffff0000 }, { 0.167f, 0xffff8800 }, { 0.333f, 0xffffff00 }, { 0.5f, 0xff00ff00 }, { 0.667f, 0xff0088ff }, { 0.833f, 0xff8800ff }, { 1.0f, 0xffff0088 } } },
        { "Thermal", { { 0.0f, 0xff000000 }, { 0.33f, 0xffcc0000 }, { 0.66f, 0xffffcc00 }, { 1.0f, 0xffffffff } } },
    };
}
} // namespace glimmerkey::spectral
