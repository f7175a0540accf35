/*
 * Works out the roll's note, row and grid shades from the selected skin on each call and edits the
 * Custom skin. Nothing is cached, so a changed selection, colour or grid tone shows at the next
 * call. Grid colours are shifted for contrast first and pass through toneAdjusted last. Both edits
 * change a copy of the Custom skin and hand it to setCustomTheme, the one place that replaces it.
 */
#include "prefs/ThemeStore.h"

// The shades the roll derives from the selected skin, and the edits of the Custom skin.

namespace glimmerkey::prefs
{
namespace
{
/** Darker on a light skin, lighter on a dark one, by JUCE's amount (factor 1 / (1 + amount)). */
juce::Colour towardContrast (juce::Colour c, bool light, float amount)
{
    // With 0.18 the factor is 1 / 1.18, about 0.85: on a light skin a channel of 200 drops to
    // about 169, on a dark one 40 rises to about 73.
    return light ? c.darker (amount) : c.brighter (amount);
}
} // namespace

juce::Colour ThemeStore::currentNoteColour() const { return juce::Colour (currentTheme().noteDefault); }
juce::Colour ThemeStore::currentNoteFillColour() const { return currentTheme().noteFillColour(); }

juce::Colour ThemeStore::dimmedBackground() const
{
    return towardContrast (background(), isLight(), 0.18f);
}

juce::Colour ThemeStore::keyboardBackground() const
{
    return background().brighter (0.12f);
}

juce::Colour ThemeStore::rowShadeLight() const
{
    return isLight() ? background().darker (0.02f) : background().brighter (0.08f);
}

juce::Colour ThemeStore::rowShadeDark() const
{
    return isLight() ? background().darker (0.07f) : background().brighter (0.03f);
}

juce::Colour ThemeStore::rowShadeSaturated() const
{
    if (isLight())
        return background().darker (0.055f);
    return background().brighter (0.06f).withMultipliedSaturation (1.1f);
}

juce::Colour ThemeStore::rowShadeDarker() const
{
    return background().darker (isLight() ? 0.11f : 0.02f);
}

juce::Colour ThemeStore::toneAdjusted (juce::Colour c) const
{
    const float t = tone;
    // White and black are opaque, so mixing alone would make a translucent line more solid; the
    // old alpha is put back.
    if (t > 0.001f)
        return c.interpolatedWith (juce::Colours::white, t).withAlpha (c.getAlpha());
    if (t < -0.001f)
        return c.interpolatedWith (juce::Colours::black, -t).withAlpha (c.getAlpha());
    return c;
}

juce::Colour ThemeStore::gridLineColour() const
{
    return toneAdjusted (juce::Colour (currentTheme().gridLine));
}

juce::Colour ThemeStore::gridLineMidColour() const
{
    return toneAdjusted (towardContrast (juce::Colour (currentTheme().gridLine), isLight(), 0.45f));
}

juce::Colour ThemeStore::gridLineStrongColour() const
{
    return toneAdjusted (towardContrast (juce::Colour (currentTheme().gridLine), isLight(), 0.75f));
}

juce::Colour ThemeStore::gridLineAccentColour() const
{
    const juce::Colour grid (currentTheme().gridLine);
    return toneAdjusted (isLight() ? grid.darker (0.4f) : grid.brighter (0.9f));
}

juce::Colour ThemeStore::noteHighlightColour() const
{
    return currentNoteColour().brighter (0.5f).withAlpha (0.95f);
}

void ThemeStore::setCustomColour (int slot, juce::uint32 argb)
{
    if (slot < 0 || slot >= Theme::numColours)
        return;
    auto custom = customTheme();
    // The lane shade must be taken before slot 0 is overwritten, while panelShade still sees the
    // old background.
    if (slot == 0 && custom.laneBg == 0)
        custom.laneBg = custom.panelShade().getARGB();
    custom.colourAt (slot) = argb;
    setCustomTheme (custom);
}

void ThemeStore::copyToCustomTheme (int index)
{
    if (index < 0 || index >= customThemeIndex)
        return;
    auto custom = customTheme();
    const auto& source = skins[(size_t) index];
    // Starting from a copy of the Custom skin and overwriting only its colour slots is what keeps
    // its name and grid opacity.
    for (int i = 0; i < Theme::numColours; ++i)
        custom.colourAt (i) = source.colourAt (i);
    setCustomTheme (custom);
}
} // namespace glimmerkey::prefs
