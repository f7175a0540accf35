#pragma once

#include "editor/paint/PaintScene.h"

namespace glimmerkey::editor
{
/** The header's brand block: the logo, then the version ("v" and "0.9.10.1") above "MIDI FX". */
struct BrandBlock
{
    static constexpr const char* versionText = "0.9.10.1";
    /** The mark's width in the logo's own units: its diamond spans x 144 to 436. */
    static constexpr float markUnits = 292.0f;

    /** Where the block's parts fall at a UI scale, from the fonts: the logo ends at `logoEnd`
        (x1), the text row starts at `textStart` (x0) and is `row` wide. */
    struct Metrics
    {
        float unit = 0.0f;       ///< SVG units to pixels, 11 s / 193
        float logoEnd = 0.0f;    ///< x1 with the logo shown
        float textStart = 0.0f;  ///< x0
        float row = 0.0f;
        float versionWidth = 0.0f, vWidth = 0.0f;
        float versionHeight = 0.0f, labelHeight = 0.0f;

        /** The widths the header layout reserves: the whole block, or the logo alone. */
        float widthWithName (float s) const noexcept { return textStart + row - 18.0f * s; }
        float widthAlone() const noexcept { return 1888.0f * unit; }
        /** The mark alone (the logo's diamond, before its wordmark). */
        float widthMark() const noexcept { return markUnits * unit; }
    };
    static Metrics measure (float scale);

    static juce::Font versionFont();
    static juce::Font labelFont();

    /** The accent the logo and the "v" take: near-black on a light header when the accent is
        too bright to read there. */
    static juce::Colour logoAccent (juce::Colour accent, bool lightTopBar);

    static juce::Rectangle<int> paintBrand (juce::Graphics& g, PaintScene& scene);
};
} // namespace glimmerkey::editor
