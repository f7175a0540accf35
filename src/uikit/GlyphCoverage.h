#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace glimmerkey::uikit
{
/** Which characters a font file draws with glyphs of its own, read from its character map by
    FreeType: no glyph is loaded. A face JUCE opens loads a glyph (and its kerning against every
    other character) for each character it is asked about, its empty box for those it lacks, so
    asking it costs about as much as drawing them all. */
class GlyphCoverage
{
public:
    /** The coverage of the first face of the font in `data` (kept by the caller while this lives);
        none when FreeType cannot open it. */
    GlyphCoverage (const void* data, std::size_t size);
    ~GlyphCoverage();

    GlyphCoverage (const GlyphCoverage&) = delete;
    GlyphCoverage& operator= (const GlyphCoverage&) = delete;

    /** Whether the font could be read. */
    bool isValid() const noexcept { return face != nullptr; }
    /** Whether the font maps `c` to a glyph of its own (false for a font that could not be read). */
    bool covers (juce::juce_wchar c) const noexcept;

private:
    void* library = nullptr; ///< FT_Library
    void* face = nullptr;    ///< FT_Face
};
} // namespace glimmerkey::uikit
