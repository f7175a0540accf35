/*
 * Puts the current theme's grid look into effect: the opacity goes into the roll's grid state, the
 * tone to the theme store. Both are looked up in the preferences by theme name, and a saved
 * opacity replaces the one chosen from the background's brightness.
 */
#include "pianoroll/core/RollThemeLook.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
void applyThemeGridLook (const RollContext& context)
{
    auto& themes = *context.services.themes;
    const auto& theme = themes.currentTheme();
    const auto& prefs = *context.services.preferences;
    const float brightness = juce::Colour (theme.background).getBrightness();
    float opacity = brightness > 0.5f ? theme.gridOpacity : 0.25f;
    if (const auto it = prefs.themeGridOpacity.find (theme.name); it != prefs.themeGridOpacity.end())
        opacity = it->second;
    context.state.grid.gridOpacity = opacity;
    const auto tone = prefs.themeGridTone.find (theme.name);
    themes.setGridTone (tone != prefs.themeGridTone.end() ? tone->second : 0.0f);
}
} // namespace glimmerkey::pianoroll
