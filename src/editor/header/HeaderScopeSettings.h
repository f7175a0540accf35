#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::editor
{
/** The header scope's preferences as one tick and one paint read them, each within its range. */
struct HeaderScopeSettings
{
    int rangeMs = 60;      ///< 10..1000
    int gain = 0;          ///< 0 automatic, else a fixed factor 1..8
    int style = 0;         ///< 0 Line, 1 Filled
    bool volumeColour = false;
    bool lock = true;
    int lockNote = 0;      ///< 0 lowest, 1 highest, 2 last played
    int cycles = 0;        ///< 0 automatic, else 1, 2, 4 or 8

    /** Reads the store; a value out of range (a hand-edited settings file) is clamped, and a
        cycle count other than 1, 2, 4 or 8 reads as automatic. */
    static HeaderScopeSettings from (const prefs::Preferences& p);
};

/** The scope's settings menu with ticks for the current preferences. */
juce::PopupMenu headerScopeMenu (const prefs::Preferences& p);

/** What a chosen item asks of the scope besides the preference it saved. */
struct HeaderScopeMenuEffect
{
    bool resetLock = false;
    bool openVisualizer = false;
    bool tuningSnap = false;
    bool hide = false;
};

/** Stores the choice `id` of headerScopeMenu in the preferences and saves them; 0 (dismissed)
    and unknown ids change nothing. */
HeaderScopeMenuEffect applyHeaderScopeMenuChoice (int id, prefs::Preferences& p);
} // namespace glimmerkey::editor
