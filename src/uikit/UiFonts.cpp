#include "uikit/UiFonts.h"
#include "uikit/DesignSizeFont.h"

#include "GlimmerkeyFontData.h"
#include "prefs/Preferences.h"
#include "uikit/GlyphCoverage.h"

#include <utility>
#include <vector>

namespace glimmerkey::uikit
{
namespace
{
constexpr float extraKerning = 0.01f;
constexpr float condensedHeightFactor = 1.14f;

/** An embedded font file's bytes (size 0 when the build left it out). */
const char* embeddedData (const char* stem, int& size)
{
    for (const auto* extension : { "_otf", "_ttf" })
    {
        size = 0;
        const auto name = juce::String (stem) + extension;
        if (const auto* data = GlimmerkeyFontData::getNamedResource (name.toRawUTF8(), size); data != nullptr && size > 0)
            return data;
    }
    size = 0;
    return nullptr;
}

/** A typeface made from embedded data, or null when the data is missing or does not load. */
juce::Typeface::Ptr openEmbedded (const char* stem, bool quiet = false)
{
    int size = 0;
    const auto* data = embeddedData (stem, size);
    if (data == nullptr)
        return nullptr;
    auto face = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    // A face that FreeType could not open has no name and draws nothing.
    if (face != nullptr && face->getName().isNotEmpty() && face->getStringWidth ("Ag") > 0.0f)
        return face;
    if (! quiet)
        juce::Logger::writeToLog ("Glimmerkey: the embedded font " + juce::String (stem) + " could not be loaded");
    return nullptr;
}

/** The arrows, lines, shapes and signs the UI's labels may use. */
constexpr std::pair<juce::juce_wchar, juce::juce_wchar> lentRanges[] = {
    { 0x2190, 0x21ff }, // arrows
    { 0x2500, 0x257f }, // box drawing: the rules of the Tune preview's headings
    { 0x25a0, 0x25ff }, // geometric shapes
    { 0x2600, 0x26ff }, // signs, music, warnings
    { 0x2700, 0x277f }, // dingbats: ticks and crosses
};

/** The symbol face and the characters of the ranges above it has glyphs for, found once. */
struct SymbolLender
{
    juce::Typeface::Ptr face = openEmbedded ("SymbolFallback", true);
    std::vector<juce::juce_wchar> characters;

    SymbolLender()
    {
        int size = 0;
        const auto* data = embeddedData ("SymbolFallback", size);
        const GlyphCoverage coverage (data, (size_t) size);
        if (face == nullptr || ! coverage.isValid())
            return;
        for (const auto& [first, last] : lentRanges)
            for (auto c = first; c <= last; ++c)
                if (coverage.covers (c))
                    characters.push_back (c);
    }
};

/** Gives `face` the arrows, lines, shapes and signs it lacks from the symbol face, so a "→" or "✓"
    in a label is drawn rather than shown as a box. Which characters either face has comes from
    the fonts' character maps: asking the face itself would load a glyph and its kerning for each
    of the several hundred characters (and the box for those it lacks). */
void lendMissingSymbols (juce::Typeface& face, const char* stem)
{
    auto* target = dynamic_cast<juce::CustomTypeface*> (&face);
    static const SymbolLender lender;
    int size = 0;
    const auto* data = embeddedData (stem, size);
    const GlyphCoverage own (data, (size_t) size);
    if (target == nullptr || lender.face == nullptr || ! own.isValid())
        return;
    for (const auto c : lender.characters)
    {
        if (own.covers (c))
            continue; // the face has its own
        juce::Path path;
        if (! lender.face->getOutlineForGlyph ((int) c, path))
            continue;
        target->addGlyph (c, path, lender.face->getStringWidth (juce::String::charToString (c)));
    }
}

const juce::Typeface::Ptr& juraMedium() { static const auto face = loadEmbeddedTypeface ("JuraMedium"); return face; }
const juce::Typeface::Ptr& juraSemiBold() { static const auto face = loadEmbeddedTypeface ("JuraSemiBold"); return face; }
const juce::Typeface::Ptr& juraBold() { static const auto face = loadEmbeddedTypeface ("JuraBold"); return face; }
const juce::Typeface::Ptr& sairaRegular() { static const auto face = loadEmbeddedTypeface ("SairaSemiCondensedRegular"); return face; }
const juce::Typeface::Ptr& sairaSemiBold() { static const auto face = loadEmbeddedTypeface ("SairaSemiCondensedSemiBold"); return face; }
const juce::Typeface::Ptr& sairaBold() { static const auto face = loadEmbeddedTypeface ("SairaSemiCondensedBold"); return face; }

/** The first face that loaded, as a font of the given height; the system's sans-serif face
    (bold when asked) when none did. */
juce::Font makeFont (std::initializer_list<const juce::Typeface::Ptr*> faces, float height, bool bold)
{
    for (const auto* face : faces)
        if (*face != nullptr)
            return juce::Font (*face).withHeight (height).withExtraKerningFactor (extraKerning);

    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain).withExtraKerningFactor (extraKerning);
}

float scaled (float size)
{
    return size * prefs::currentUiScale();
}
} // namespace

/** Loads the glyphs of every printable ASCII character now. The font engine loads a glyph (and
    its kerning) the first time a text needs it, inside a function that may not throw: a glyph
    first needed near the memory limit (a label measured in a click) would end the app there
    instead of letting the click be refused. */
void loadEveryAsciiGlyph (juce::Typeface& face)
{
    juce::String printable;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        printable += juce::String::charToString (c);
    face.getStringWidth (printable);
}

juce::Typeface::Ptr loadEmbeddedTypeface (const char* stem)
{
    auto face = openEmbedded (stem);
    if (face != nullptr)
    {
        lendMissingSymbols (*face, stem);
        loadEveryAsciiGlyph (*face);
    }
    return face;
}

juce::Typeface::Ptr juraTypeface()
{
    return juraMedium();
}

juce::Font uiFont (float size) { return makeFont ({ &juraMedium(), &juraSemiBold() }, scaled (size), false); }
juce::Font uiFontSemiBold (float size) { return makeFont ({ &juraSemiBold(), &juraBold(), &juraMedium() }, scaled (size), true); }
juce::Font uiFontBold (float size) { return makeFont ({ &juraBold(), &juraSemiBold() }, scaled (size), true); }

juce::Font uiCondensedFont (float size)
{
    return makeFont ({ &sairaRegular(), &juraMedium() }, scaled (size) * condensedHeightFactor, false);
}

juce::Font uiCondensedFontSemiBold (float size)
{
    return makeFont ({ &sairaSemiBold(), &sairaBold(), &juraSemiBold() }, scaled (size) * condensedHeightFactor, true);
}

juce::Font uiCondensedFontBold (float size)
{
    return makeFont ({ &sairaBold(), &sairaSemiBold(), &juraBold() }, scaled (size) * condensedHeightFactor, true);
}

juce::Font uiMonospacedFont (float size, bool bold)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), scaled (size), bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font uiScaled (juce::Font font, float size)
{
    return font.withHeight (scaled (size));
}

juce::Font atDesignSize (const juce::Font& font)
{
    const float factor = prefs::currentUiScale();
    return factor > 0.0f ? font.withHeight (font.getHeight() / factor) : font;
}

juce::StringArray embeddedFontFiles()
{
    int size = 0;
    const auto* manifest = GlimmerkeyFontData::getNamedResource ("EmbeddedFonts_txt", size);
    if (manifest == nullptr)
        return {};
    auto files = juce::StringArray::fromLines (juce::String::fromUTF8 (manifest, size));
    files.removeEmptyStrings();
    return files;
}

EmbeddedFontStatus embeddedFontStatus()
{
    return { juraMedium() != nullptr, juraSemiBold() != nullptr, juraBold() != nullptr,
             sairaRegular() != nullptr, sairaSemiBold() != nullptr, sairaBold() != nullptr };
}
} // namespace glimmerkey::uikit
