#include "uikit/UiFonts.h"

#include "GlimmerkeyFontData.h"
#include "prefs/Preferences.h"

namespace glimmerkey::uikit
{
namespace
{
constexpr float extraKerning = 0.01f;
constexpr float condensedHeightFactor = 1.14f;

/** A typeface made from embedded data, or null when the data is missing or does not load. */
juce::Typeface::Ptr openEmbedded (const char* stem, bool quiet = false)
{
    for (const auto* extension : { "_otf", "_ttf" })
    {
        int size = 0;
        const auto name = juce::String (stem) + extension;
        if (const auto* data = GlimmerkeyFontData::getNamedResource (name.toRawUTF8(), size); data != nullptr && size > 0)
        {
            auto face = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
            // A face that FreeType could not open has no name and draws nothing.
            if (face != nullptr && face->getName().isNotEmpty() && face->getStringWidth ("Ag") > 0.0f)
                return face;
            if (! quiet)
                juce::Logger::writeToLog ("Glimmerkey: the embedded font " + name + " could not be loaded");
        }
    }
    return nullptr;
}

/** The outline a face draws for a character: its glyph, or the face's empty box when it has none.
    Outlines are compared as paths: written out as text, the few thousand compared when the faces
    load took a third of the processor time the app needed to start and paint its window. */
juce::Path outlineOf (juce::Typeface& face, juce::juce_wchar c)
{
    juce::Path path;
    face.getOutlineForGlyph ((int) c, path);
    return path;
}

/** Gives `face` the arrows, lines, shapes and signs it lacks from the symbol face, so a "→" or "✓" in a
    label is drawn rather than shown as a box. The face draws a box (its empty glyph) for every
    character it lacks; a twin of the face, opened for the check, tells which those are without
    loading the box into the face itself. */
void lendMissingSymbols (juce::Typeface& face, const char* stem)
{
    auto* target = dynamic_cast<juce::CustomTypeface*> (&face);
    static const auto symbols = openEmbedded ("SymbolFallback", true);
    const auto twin = openEmbedded (stem, true);
    if (target == nullptr || symbols == nullptr || twin == nullptr)
        return;
    const auto box = outlineOf (*twin, (juce::juce_wchar) 0x10fffd), symbolBox = outlineOf (*symbols, (juce::juce_wchar) 0x10fffd);
    static constexpr std::pair<juce::juce_wchar, juce::juce_wchar> ranges[] = {
        { 0x2190, 0x21ff }, // arrows
        { 0x2500, 0x257f }, // box drawing: the rules of the Tune preview's headings
        { 0x25a0, 0x25ff }, // geometric shapes
        { 0x2600, 0x26ff }, // signs, music, warnings
        { 0x2700, 0x277f }, // dingbats: ticks and crosses
    };
    for (const auto& [first, last] : ranges)
        for (auto c = first; c <= last; ++c)
        {
            if (outlineOf (*twin, c) != box)
                continue; // the face has its own
            juce::Path path;
            if (! symbols->getOutlineForGlyph ((int) c, path) || path == symbolBox)
                continue;
            target->addGlyph (c, path, symbols->getStringWidth (juce::String::charToString (c)));
        }
}

juce::Typeface::Ptr loadEmbedded (const char* stem)
{
    auto face = openEmbedded (stem);
    if (face != nullptr)
        lendMissingSymbols (*face, stem);
    return face;
}

const juce::Typeface::Ptr& juraMedium() { static const auto face = loadEmbedded ("JuraMedium"); return face; }
const juce::Typeface::Ptr& juraSemiBold() { static const auto face = loadEmbedded ("JuraSemiBold"); return face; }
const juce::Typeface::Ptr& juraBold() { static const auto face = loadEmbedded ("JuraBold"); return face; }
const juce::Typeface::Ptr& sairaRegular() { static const auto face = loadEmbedded ("SairaSemiCondensedRegular"); return face; }
const juce::Typeface::Ptr& sairaSemiBold() { static const auto face = loadEmbedded ("SairaSemiCondensedSemiBold"); return face; }
const juce::Typeface::Ptr& sairaBold() { static const auto face = loadEmbedded ("SairaSemiCondensedBold"); return face; }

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
