#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::prefs
{
class ShortcutRegistry;
}

namespace glimmerkey::pianoroll
{
/** One line of the help overlay: the keys or gesture, what it does, and its category (1 Tools,
    2 Drawing, 3 Editing, 4 Select, 5 Navigate, 6 Express., 7 Playback). */
struct HelpRow
{
    juce::String keys, action;
    int category = 0;
};

/** Every gesture and key of the roll in the overlay's order; rows of bindable actions show the
    registry's current keys. */
std::vector<HelpRow> helpRows (const prefs::ShortcutRegistry& registry);

/** The indices of the rows the overlay lists for a tab (0 All, else a category) and a search
    text (matched, lower-cased, against the keys and the action). */
std::vector<int> listedHelpRows (const std::vector<HelpRow>& rows, int tab, const juce::String& search);

/** The tab captions: "All", then the seven categories. */
const char* helpTabName (int tab) noexcept;
} // namespace glimmerkey::pianoroll
