#pragma once

#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::test
{
/** A theme store apart from the process's, with its Custom skin selected and given `accent`: a
    part handed this store and painting that accent shows it reads the store it was given. */
struct OwnThemeStore
{
    explicit OwnThemeStore (juce::Colour accent)
    {
        auto custom = themes.customTheme();
        custom.accent = accent.getARGB();
        themes.setCustomTheme (custom);
        themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    }

    prefs::ThemeStore themes;
};
} // namespace glimmerkey::test
