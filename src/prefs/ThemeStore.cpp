#include "prefs/ThemeStore.h"

namespace glimmerkey::prefs
{
namespace
{
Theme skin (const char* name, juce::uint32 background, juce::uint32 headerBg, juce::uint32 accent, juce::uint32 accent2,
            juce::uint32 noteDefault, juce::uint32 gridLine, juce::uint32 playhead, juce::uint32 play, float gridOpacity,
            std::array<juce::uint32, 7> optional)
{
    Theme t;
    t.name = name;
    t.background = background;
    t.headerBg = headerBg;
    t.accent = accent;
    t.accent2 = accent2;
    t.noteDefault = noteDefault;
    t.gridLine = gridLine;
    t.playheadColor = playhead;
    t.playColor = play;
    t.gridOpacity = gridOpacity;
    // buttonBg, noteTop, navBar, laneBg, rulerBg, toolbarBg, topBarBg
    for (int i = 0; i < 7; ++i)
        t.colourAt (8 + i) = optional[(size_t) i];
    return t;
}

/** The state stores each colour as the signed decimal of its 32 bits. */
juce::String signedDecimal (juce::uint32 argb)
{
    return juce::String (static_cast<juce::int32> (argb));
}

juce::uint32 parseColourAttribute (const juce::String& text)
{
    // 64-bit parse, so both signed and unsigned decimals keep their low 32 bits.
    return static_cast<juce::uint32> (static_cast<juce::uint64> (text.getLargeIntValue()) & 0xffffffffu);
}

const char* const stateColourNames[Theme::numColours] = {
    "customBg", "customHeader", "customAccent", "customAccent2", "customNote", "customGrid", "customPlayhead",
    "customPlay", "customButton", "customNoteTop", "customNavBar", "customLaneBg", "customRulerBg",
    "customToolbarBg", "customTopBarBg"
};
} // namespace

std::vector<Theme> ThemeStore::builtInThemes()
{
    return {
        skin ("Midnight", 0xff11151f, 0xff000000, 0xff22c534, 0xff3b82f6, 0xff41cc58, 0xff141a25, 0xfffbbf24, 0xff40df14, 0.65f,
              { 0, 0xff4deb66, 0xff0a0f18, 0xff0d1016, 0, 0xff060b11, 0 }),
        skin ("Verdant", 0xffffffff, 0xff111811, 0xff22c534, 0xff3b82f6, 0xff41cc58, 0xff9aa4ad, 0xfffbbf24, 0xff1fe000, 0.3f,
              { 0xff0a0e18, 0xff4deb66, 0xffe4ebe5, 0, 0, 0, 0xffffffff }),
        skin ("Krypt", 0xff111111, 0xff0a0a0a, 0xffa78bfa, 0xff2dd4bf, 0xff8b5cf6, 0xff222222, 0xfff472b6, 0xffd134d8, 0.65f,
              { 0xff191919, 0, 0xff0c0c0c, 0, 0, 0, 0 }),
        skin ("Deep Ocean", 0xff03060b, 0xff020408, 0xff38bdf8, 0xfff59e0b, 0xff0ea5e9, 0xff162640, 0xff67e8f9, 0xff22c55e, 0.65f,
              { 0xff081426, 0, 0xff02050b, 0, 0, 0, 0 }),
        skin ("Ember", 0xff1a0a0a, 0xff120606, 0xfff97316, 0xff38bdf8, 0xffea580c, 0xff2a1515, 0xffef4444, 0xff22c55e, 0.65f,
              { 0xff231111, 0, 0xff110606, 0, 0, 0, 0 }),
        skin ("Slate", 0xff1e1e2e, 0xff151520, 0xff94a3b8, 0xff60a5fa, 0xff64748b, 0xff2a2a3a, 0xfff1f5f9, 0xff22c55e, 0.65f,
              { 0xff262638, 0, 0xff13131d, 0, 0, 0, 0 }),
        skin ("Fennowick", 0xff15232d, 0xff000000, 0xffe49220, 0xff16fb8f, 0xff7ce683, 0xff3f4c59, 0xfffbbf24, 0xff10d731, 0.65f,
              { 0, 0xff57ec94, 0xff121634, 0xff001524, 0xff181e2a, 0xff24313a, 0 }),
        skin ("8BIT", 0xff0e0e0e, 0xff131313, 0xffff7514, 0xff36ebf1, 0xffd95606, 0xff000000, 0xfffbbf24, 0xffff6c00, 0.65f,
              { 0xff111111, 0xfffb7c24, 0xff0a0a0a, 0, 0, 0, 0 }),
        skin ("Paper", 0xfff0f0f0, 0xffdedede, 0xffffffff, 0xff666666, 0xff333333, 0xff005762, 0xffef4444, 0xff48f309, 0.12f,
              { 0xff1d1d1e, 0, 0xffd9d9d9, 0, 0xff000000, 0, 0 }),
        skin ("Crimson", 0xff000000, 0xff120404, 0xffbd3131, 0xfffbbf24, 0xffb91c1c, 0xff270000, 0xfffbbf24, 0xff22c55e, 0.65f,
              { 0xff160505, 0, 0xff0b0202, 0, 0, 0, 0 }),
        skin ("Neon", 0xff070915, 0xff040610, 0xff91f61b, 0xfff472b6, 0xff7ddd15, 0xff0e1225, 0xff22c55e, 0xff22c55e, 0.65f,
              { 0xff0a1024, 0, 0xff04060f, 0, 0, 0, 0 }),
        skin ("Cloudscape", 0xff7ec8f0, 0xff2d4a61, 0xff1c7ab8, 0xff3fbf5f, 0xfff2fbff, 0xff4aa8de, 0xffffffff, 0xff34a853, 0.3f,
              { 0xff1c3246, 0, 0xff5aa3d6, 0, 0, 0, 0xff2d4a61 }),
        skin ("Custom", 0xff0f172a, 0xff0a0f1a, 0xff22c55e, 0xff3b82f6, 0xff52ba63, 0xff1e293b, 0xfffbbf24, 0xff22c55e, 0.65f,
              { 0xff0a0e18, 0, 0, 0, 0, 0, 0 }),
    };
}

ThemeStore& ThemeStore::instance()
{
    static ThemeStore store;
    return store;
}

ThemeStore::ThemeStore()
    : skins (builtInThemes())
{
}

void ThemeStore::resetForTesting()
{
    tone = 0.0f;
    const juce::SpinLock::ScopedLockType lock (customLock);
    skins = builtInThemes();
    selected = 0;
}

void ThemeStore::setCurrentIndex (int index)
{
    if (juce::isPositiveAndBelow (index, numThemes))
        selected = index;
}

void ThemeStore::setCustomTheme (const Theme& theme)
{
    const juce::SpinLock::ScopedLockType lock (customLock);
    skins.back() = theme;
}

float ThemeStore::setGridTone (float newTone)
{
    tone = std::isfinite (newTone) ? juce::jlimit (-1.0f, 1.0f, newTone) : 0.0f;
    return tone;
}

juce::Colour ThemeStore::background() const { return juce::Colour (currentTheme().background); }
juce::Colour ThemeStore::accent() const { return juce::Colour (currentTheme().accent); }
juce::Colour ThemeStore::accent2() const { return juce::Colour (currentTheme().accent2); }
juce::Colour ThemeStore::playColour() const { return juce::Colour (currentTheme().playColor); }
bool ThemeStore::isLight() const { return currentTheme().isLight(); }

juce::Colour ThemeStore::surface() const
{
    return isLight() ? background().darker (0.08f) : background().brighter (0.08f);
}

juce::Colour ThemeStore::surfaceRaised() const
{
    return isLight() ? background().darker (0.12f) : background().brighter (0.1f);
}

juce::Colour ThemeStore::textPrimary() const { return juce::Colour (isLight() ? 0xff111111 : 0xfff1f5f9); }
juce::Colour ThemeStore::textSecondary() const { return juce::Colour (isLight() ? 0xff555555 : 0xffb0bec5); }
juce::Colour ThemeStore::textDim() const { return juce::Colour (isLight() ? 0xff777777 : 0xff8896a4); }
juce::Colour ThemeStore::panelShade() const { return currentTheme().panelShade(); }

juce::Colour ThemeStore::panelShadeDeep() const
{
    const auto shade = panelShade();
    return isLightColour (shade) ? juce::Colour (0xff0a0d13) : shade.darker (0.35f);
}

juce::Colour ThemeStore::buttonFill (juce::Colour defaultColour, bool highlighted) const
{
    const auto bg = currentTheme().buttonBg;
    if (bg == 0)
        return defaultColour;
    return highlighted ? juce::Colour (bg).brighter (0.12f) : juce::Colour (bg);
}

juce::Colour ThemeStore::buttonEdge (juce::Colour defaultColour) const
{
    const auto bg = currentTheme().buttonBg;
    if (bg == 0)
        return defaultColour;
    const juce::Colour c (bg);
    return c.darker (isLightColour (c) ? 0.1f : 0.35f);
}

juce::Colour ThemeStore::buttonHighlight (juce::Colour defaultColour) const
{
    const auto bg = currentTheme().buttonBg;
    if (bg == 0)
        return defaultColour;
    const juce::Colour c (bg);
    return isLightColour (c) ? c.darker (0.35f) : c.interpolatedWith (juce::Colours::white, 0.26f);
}

juce::Colour ThemeStore::buttonOverlay (juce::Colour defaultColour) const
{
    const auto bg = currentTheme().buttonBg;
    if (bg == 0)
        return defaultColour;
    return juce::Colour (isLightColour (juce::Colour (bg)) ? 0x10000000 : 0x15ffffff);
}

juce::Colour ThemeStore::contrastText() const
{
    return juce::Colour (isLightColour (currentTheme().rulerBackground()) ? 0xff334155 : 0xffd6dde8);
}

juce::Colour ThemeStore::readableTextOn (juce::Colour fill)
{
    // Perceived brightness (ITU-R BT.601 weights): a green or amber accent reads as light.
    const float perceived = 0.299f * fill.getFloatRed() + 0.587f * fill.getFloatGreen() + 0.114f * fill.getFloatBlue();
    return perceived > 0.5f ? juce::Colour (0xff0b0f14) : juce::Colours::white;
}

std::unique_ptr<juce::XmlElement> ThemeStore::writeStateElement() const
{
    std::array<juce::uint32, Theme::numColours> colours;
    {
        const juce::SpinLock::ScopedLockType lock (customLock);
        for (int i = 0; i < Theme::numColours; ++i)
            colours[(size_t) i] = customTheme().colourAt (i);
    }
    auto element = std::make_unique<juce::XmlElement> ("Theme");
    element->setAttribute ("skinIndex", selected.load());
    for (int i = 0; i < Theme::numColours; ++i)
        element->setAttribute (stateColourNames[i], signedDecimal (colours[(size_t) i]));
    return element;
}

void ThemeStore::readStateElement (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("Theme"))
        return;

    const auto index = element.getStringAttribute ("skinIndex").getLargeIntValue();
    if (index >= 0 && index < numThemes)
        selected = static_cast<int> (index);

    if (! element.hasAttribute ("customBg"))
        return;

    auto custom = customTheme();
    for (int i = 0; i < Theme::numColours; ++i)
        if (element.hasAttribute (stateColourNames[i]))
            custom.colourAt (i) = parseColourAttribute (element.getStringAttribute (stateColourNames[i]));
    setCustomTheme (custom);
}
} // namespace glimmerkey::prefs
