#pragma once

#include "prefs/Theme.h"

#include <vector>

namespace glimmerkey::prefs
{
class ThemeStore;

/** A theme file as read from or written to the "Themes" folder. */
struct SavedTheme
{
    Theme theme;
    juce::File file;
    juce::String createdDate;
};

/** "Themes" in the per-user data folder, where users' theme files live. */
juce::File themeFolder();

/** Reads a ".gkytheme" file. The name is empty when the file holds no JSON value (or cannot be
    read), so callers leave it out. Missing or malformed colours take their defaults. */
SavedTheme readThemeFile (const juce::File& file);

/** Writes the record to its file as one line of JSON; false when the write failed (`problem`,
    when given, says why). */
bool writeThemeFile (const SavedTheme& saved, juce::String* problem = nullptr);

/** The text of a colour in a theme file: lower-case hexadecimal, no prefix, no leading zeros. */
juce::String themeColourText (juce::uint32 argb);

/** The file stem a theme name is saved under: only ASCII letters, digits, '_' and '-'. */
juce::String themeFileStem (const juce::String& name);

/** The theme files of the "Themes" folder, in the order they were listed or saved. */
class SavedThemeList
{
public:
    /** The list the roll and the design panel share (one per process; message thread only). */
    static SavedThemeList& shared();

    /** Clears the list, creates the folder when missing, then scans it. */
    void reload();

    /** Appends every readable "*.gkytheme" file directly in the folder, sorted by file name. */
    void scanFolder (const juce::File& folder);

    /** Saves the skin selected in `store` under a new name as a new file (never overwriting one)
        and appends it. Gives why it could not be saved (then nothing is appended), or empty. */
    juce::String saveCurrent (const juce::String& name, const ThemeStore& store);

    /** Copies an entry's name and colours into the Custom skin of `store` (the one the window
        paints from) and selects it. */
    void apply (int index, ThemeStore& store);
    /** Deletes an entry's file (when it exists) and the entry; an index outside the list is ignored. */
    void remove (int index);

    const std::vector<SavedTheme>& entries() const noexcept { return themes; }

private:
    std::vector<SavedTheme> themes;
};
} // namespace glimmerkey::prefs
