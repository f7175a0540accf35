/*
 * Translates between the scope's stored preferences, the values its drawing works with and the ids
 * of its settings menu. Building the menu and applying a choice share the same id blocks and
 * choice tables, so an id from one is understood by the other. Applying a choice writes the
 * preference, saves the store and returns what the scope must still do itself.
 */
#include "editor/header/HeaderScopeSettings.h"

#include "prefs/Preferences.h"

namespace glimmerkey::editor
{
namespace
{
// Item ids: one block per group, so a choice names its group and value at once.
constexpr int lockBase = 1;        // 1..3 lock note, 4 off
// The choice tables must stay shorter than the distance of 10 between blocks, and their lengths
// are repeated in the menu's loops and in the id tests, so a new entry changes all of these.
constexpr int cyclesBase = 10;     // 10 + index into cycleChoices
constexpr int rangeBase = 20;      // 20 + index into rangeChoices
constexpr int gainBase = 30;       // 30 + index into gainChoices
constexpr int styleBase = 40;      // 40 Line, 41 Filled
constexpr int volumeColourId = 50;
constexpr int openVisualizerId = 60, tuningSnapId = 61, hideId = 62;

// In this table and in the gain table the leading 0 means automatic, which the menu shows as Auto.
constexpr int cycleChoices[] = { 0, 1, 2, 4, 8 };
constexpr int rangeChoices[] = { 30, 60, 100, 150, 300 };
constexpr int gainChoices[] = { 0, 1, 2, 4 };
} // namespace

HeaderScopeSettings HeaderScopeSettings::from (const prefs::Preferences& p)
{
    HeaderScopeSettings s;
    s.rangeMs = juce::jlimit (10, 1000, p.headerScopeRangeMs);
    s.gain = juce::jlimit (0, 8, p.headerScopeGain);
    s.style = juce::jlimit (0, 1, p.headerScopeStyle);
    s.volumeColour = p.headerScopeVolumeColour;
    s.lock = p.headerScopeLock;
    s.lockNote = juce::jlimit (0, 2, p.headerScopeLockNote);
    const int c = p.headerScopeCycles;
    // Not clamped like the others, because only powers of two halve cleanly when the tracker
    // shortens a window that is too long: a stored 3 becomes 0, automatic.
    s.cycles = (c == 1 || c == 2 || c == 4 || c == 8) ? c : 0;
    return s;
}

juce::PopupMenu headerScopeMenu (const prefs::Preferences& p)
{
    // Ticks follow the corrected values, the same ones the scope draws with. A valid value that is
    // not on offer, such as a range of 80 ms, leaves its group without a tick.
    const auto s = HeaderScopeSettings::from (p);
    juce::PopupMenu m;
    m.addSectionHeader ("Lock to");
    const char* lockNames[] = { "Lowest note", "Highest note", "Last played note" };
    // With the lock off none of the three notes is ticked, though the stored note is kept.
    for (int i = 0; i < 3; ++i)
        m.addItem (lockBase + i, lockNames[i], true, s.lock && s.lockNote == i);
    m.addItem (lockBase + 3, "Off (scrolling)", true, ! s.lock);

    m.addSectionHeader ("Cycles shown (locked)");
    for (int i = 0; i < 5; ++i)
        m.addItem (cyclesBase + i, i == 0 ? juce::String ("Auto") : juce::String (cycleChoices[i]), true,
                   s.cycles == cycleChoices[i]);

    m.addSectionHeader ("Range (unlocked)");
    for (int i = 0; i < 5; ++i)
        m.addItem (rangeBase + i, juce::String (rangeChoices[i]) + " ms", true, s.rangeMs == rangeChoices[i]);

    m.addSectionHeader ("Gain");
    for (int i = 0; i < 4; ++i)
        m.addItem (gainBase + i, i == 0 ? juce::String ("Auto") : juce::String (gainChoices[i]) + "x", true,
                   s.gain == gainChoices[i]);

    m.addSectionHeader ("Style");
    m.addItem (styleBase, "Line", true, s.style == 0);
    m.addItem (styleBase + 1, "Filled", true, s.style == 1);
    m.addItem (volumeColourId, "Colour by volume", true, s.volumeColour);
    m.addSeparator();
    m.addItem (openVisualizerId, "Open Visualizer  (O)");
    m.addItem (tuningSnapId, "Tuning Snap...");
    m.addItem (hideId, "Hide from header");
    return m;
}

HeaderScopeMenuEffect applyHeaderScopeMenuChoice (int id, prefs::Preferences& p)
{
    HeaderScopeMenuEffect effect;
    bool changed = true;
    if (id >= lockBase && id < lockBase + 3)
    {
        // Choosing a note also switches the lock on.
        p.headerScopeLock = true;
        p.headerScopeLockNote = id - lockBase;
        effect.resetLock = true;
    }
    else if (id == lockBase + 3)
    {
        p.headerScopeLock = false;
        effect.resetLock = true;
    }
    else if (id >= cyclesBase && id < cyclesBase + 5)
    {
        // Id 13 picks entry 3, which is 4 cycles.
        p.headerScopeCycles = cycleChoices[id - cyclesBase];
        // The window's length follows the cycle count, so the lock is to be found anew.
        effect.resetLock = true;
    }
    else if (id >= rangeBase && id < rangeBase + 5)
        p.headerScopeRangeMs = juce::jlimit (10, 1000, rangeChoices[id - rangeBase]);
    else if (id >= gainBase && id < gainBase + 4)
        p.headerScopeGain = juce::jlimit (0, 8, gainChoices[id - gainBase]);
    else if (id == styleBase || id == styleBase + 1)
        p.headerScopeStyle = id - styleBase;
    else if (id == volumeColourId)
        p.headerScopeVolumeColour = ! p.headerScopeVolumeColour;
    else if (id == hideId)
    {
        // The header's "more" menu reads the same preference, so it stops offering the Visualizer
        // too.
        p.headerScopeShown = false;
        effect.hide = true;
    }
    else
    {
        // The two actions, a dismissed menu and unknown ids store nothing, so the file is not
        // written for them.
        changed = false;
        effect.openVisualizer = id == openVisualizerId;
        effect.tuningSnap = id == tuningSnapId;
    }
    if (changed)
        p.save();
    return effect;
}
} // namespace glimmerkey::editor
