// The font engine loads a glyph, and its kerning, the first time a text needs it, inside a
// function that may not throw: near the memory limit that ends the app, wherever the text is
// measured (a hint placed in a click). The window's own faces hold every printable ASCII glyph
// from the start, so measuring such a text takes no memory at all.
#include "support/AllocationCounter.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;

TEST (UiFontsGlyphs, PrintableAsciiIsMeasuredInEveryFaceWithoutLoadingAGlyph)
{
    juce::String printable;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        printable += juce::String::charToString (c);
    const std::pair<const char*, std::function<juce::Font()>> faces[] = {
        { "plain", [] { return uikit::uiFont (12.0f); } },
        { "semi-bold", [] { return uikit::uiFontSemiBold (12.0f); } },
        { "bold", [] { return uikit::uiFontBold (12.0f); } },
        { "condensed", [] { return uikit::uiCondensedFont (12.0f); } },
        { "condensed semi-bold", [] { return uikit::uiCondensedFontSemiBold (11.5f); } },
        { "condensed bold", [] { return uikit::uiCondensedFontBold (12.0f); } },
    };
    for (const auto& [name, make] : faces)
    {
        SCOPED_TRACE (name);
        const auto font = make();
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        // Measured straight from the face: only a glyph loaded now would allocate.
        testsupport::AllocationCounter counter;
        const float width = typeface->getStringWidth (printable);
        EXPECT_EQ (counter.count(), 0) << "a glyph was loaded at its first use";
        EXPECT_GT (width, 0.0f);
    }
}
