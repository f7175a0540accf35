#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** The embedded Jura Medium typeface; null only when the build could not embed or load it. */
juce::Typeface::Ptr juraTypeface();

/** The embedded UI fonts at `size` points times the UI scale, with a little extra kerning.
    When a typeface is missing they fall back to another embedded weight, then to the
    system's sans-serif face, so text is always drawn. */
juce::Font uiFont (float size);
juce::Font uiFontSemiBold (float size);
juce::Font uiFontBold (float size);

/** Saira SemiCondensed, 1.14 times taller than the Jura fonts at the same size. */
juce::Font uiCondensedFont (float size);
juce::Font uiCondensedFontSemiBold (float size);
juce::Font uiCondensedFontBold (float size);

/** The system's monospaced face (tables and code that line up in columns), at `size` points
    times the UI scale. */
juce::Font uiMonospacedFont (float size, bool bold = false);

/** The UI scale applied to a font made elsewhere (a label's own face): the same face at `size`
    points times the scale. */
juce::Font uiScaled (juce::Font font, float size);

/** The embedded face `stem` (its file name without extension, "JuraMedium") opened afresh as the
    getters open each face once, on first use: with the arrows, lines, shapes and signs it lacks
    lent by the symbol face. Null when it is not embedded or does not load. */
juce::Typeface::Ptr loadEmbeddedTypeface (const char* stem);

/** Which embedded faces loaded (diagnostics and tests). */
struct EmbeddedFontStatus
{
    bool juraMedium, juraSemiBold, juraBold, sairaRegular, sairaSemiBold, sairaBold;
};
EmbeddedFontStatus embeddedFontStatus();

/** The font files the build embedded (it leaves out those it could not get). */
juce::StringArray embeddedFontFiles();
} // namespace glimmerkey::uikit
