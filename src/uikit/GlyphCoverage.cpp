/*
 * Opens a font from memory with FreeType and answers, from its character map, whether it has a
 * glyph for a character.
 */
#include "uikit/GlyphCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace glimmerkey::uikit
{
GlyphCoverage::GlyphCoverage (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType (&lib) != 0)
        return;
    // Stored before the face is opened, so the destructor releases the library even when the font
    // cannot be read.
    library = lib;
    FT_Face opened = nullptr;
    if (FT_New_Memory_Face (lib, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &opened) == 0)
        face = opened;
}

GlyphCoverage::~GlyphCoverage()
{
    // The face goes first, because closing the library also destroys its faces.
    if (face != nullptr)
        FT_Done_Face (static_cast<FT_Face> (face));
    if (library != nullptr)
        FT_Done_FreeType (static_cast<FT_Library> (library));
}

bool GlyphCoverage::covers (juce::juce_wchar c) const noexcept
{
    // Glyph 0 is the font's empty box, which it draws for every character it lacks.
    return face != nullptr && FT_Get_Char_Index (static_cast<FT_Face> (face), (FT_ULong) c) != 0;
}
} // namespace glimmerkey::uikit
