#include "GlimmerkeyFontData.h"
#include "uikit/GlyphCoverage.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using glimmerkey::uikit::GlyphCoverage;

/** An embedded font file's bytes, or null when the build left it out. */
const char* embedded (const char* stem, int& size)
{
    for (const auto* extension : { "_otf", "_ttf" })
        if (const auto* data = GlimmerkeyFontData::getNamedResource ((juce::String (stem) + extension).toRawUTF8(), size);
            data != nullptr && size > 0)
            return data;
    size = 0;
    return nullptr;
}

juce::Typeface::Ptr opened (const char* stem)
{
    int size = 0;
    const auto* data = embedded (stem, size);
    return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
}

juce::String outline (juce::Typeface& face, juce::juce_wchar c)
{
    juce::Path path;
    face.getOutlineForGlyph ((int) c, path);
    return path.toString();
}
} // namespace

TEST (LentSymbols, EachFaceBorrowsExactlyTheSignsItWouldDrawAsABox)
{
    // A freshly opened copy of a face, asked for a character, draws it or its empty box: the
    // slow way to tell what it lacks, which its character map must agree with character for
    // character. Each face must draw its own glyph where it has one, the symbol face's where only
    // that has one, and its box where neither has.
    const auto symbols = opened ("SymbolFallback");
    ASSERT_NE (symbols, nullptr);
    const auto symbolBox = outline (*symbols, (juce::juce_wchar) 0x10fffd);
    const std::pair<juce::juce_wchar, juce::juce_wchar> ranges[] = {
        { 0x2190, 0x21ff }, { 0x2500, 0x257f }, { 0x25a0, 0x25ff }, { 0x2600, 0x26ff }, { 0x2700, 0x277f },
    };
    int faces = 0, lent = 0, own = 0;
    for (const auto* stem : { "JuraMedium", "JuraSemiBold", "JuraBold", "SairaSemiCondensedRegular",
                              "SairaSemiCondensedSemiBold", "SairaSemiCondensedBold" })
    {
        SCOPED_TRACE (stem);
        const auto face = glimmerkey::uikit::loadEmbeddedTypeface (stem);
        const auto twin = opened (stem);
        if (face == nullptr || twin == nullptr)
            continue; // not embedded in this build
        ++faces;
        const auto box = outline (*twin, (juce::juce_wchar) 0x10fffd);
        for (const auto& [first, last] : ranges)
            for (auto c = first; c <= last; ++c)
            {
                auto expected = outline (*twin, c);
                if (expected != box)
                    ++own;
                else if (const auto borrowed = outline (*symbols, c); borrowed != symbolBox)
                {
                    expected = borrowed;
                    ++lent;
                }
                if (outline (*face, c) != expected)
                    ADD_FAILURE() << "character " << juce::String::toHexString ((int) c);
            }
        EXPECT_NE (outline (*face, 'A'), outline (*face, 0x2192)); // the face's own letters stay its own
    }
    ASSERT_GT (faces, 0);
    EXPECT_GT (lent, 0);
}

TEST (LentSymbols, ACharacterMapTellsWhatAFontHolds)
{
    int size = 0;
    const auto* data = embedded ("SymbolFallback", size);
    ASSERT_NE (data, nullptr);
    const GlyphCoverage symbols (data, (size_t) size);
    ASSERT_TRUE (symbols.isValid());
    EXPECT_TRUE (symbols.covers ('A'));
    EXPECT_TRUE (symbols.covers (0x2192));       // →
    EXPECT_FALSE (symbols.covers (0x10fffd));    // a private-use character no font draws

    // Bytes that are no font, and no bytes: nothing is covered, nothing breaks.
    const char junk[] = "not a font at all, only a few bytes of text";
    for (const auto& [bytes, count] : { std::pair<const void*, size_t> { junk, sizeof junk }, { nullptr, 0 }, { data, 12 } })
    {
        const GlyphCoverage broken (bytes, count);
        EXPECT_FALSE (broken.isValid());
        EXPECT_FALSE (broken.covers ('A'));
    }
}
