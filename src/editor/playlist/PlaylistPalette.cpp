/*
 * Derives the playlist's colours from the current theme: the toolbar background and two accents
 * are read, and the text and edge colours follow from how bright that background is.
 */
#include "editor/playlist/PlaylistPalette.h"

#include "prefs/ThemeStore.h"

namespace glimmerkey::editor::playlist
{
juce::Colour PlaylistPalette::darker (juce::Colour c, float amount)
{
    // An amount of 0.22 gives k of about 0.82, so a channel of 200 becomes 164; alpha is kept.
    const float k = 1.0f / (1.0f + amount);
    return juce::Colour ((juce::uint8) juce::roundToInt (c.getRed() * k), (juce::uint8) juce::roundToInt (c.getGreen() * k),
                         (juce::uint8) juce::roundToInt (c.getBlue() * k), c.getAlpha());
}

juce::Colour PlaylistPalette::brighter (juce::Colour c, float amount)
{
    const float k = 1.0f / (1.0f + amount);
    auto up = [k] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - (float) v) * k); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

PlaylistPalette PlaylistPalette::from (const prefs::ThemeStore& themes)
{
    PlaylistPalette p;
    p.background = themes.currentTheme().toolbarBackground();
    p.accent = themes.accent();
    p.accent2 = themes.accent2();
    // Set before the text and edge colours, which both branch on it.
    p.light = p.background.getBrightness() > 0.5f;
    p.text = juce::Colour (p.light ? 0xff1b2430 : 0xffcbd5e1);
    p.faintText = p.text.withAlpha (0.45f);
    p.edge = p.light ? darker (p.background, 0.22f) : brighter (p.background, 0.55f);
    return p;
}
} // namespace glimmerkey::editor::playlist
