#pragma once

namespace juce
{
class KeyPress;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;
struct RollState;

/** The shortcuts panel over the roll (drawn by paint/HelpOverlay): a searchable list of every
    shortcut and the editor that rebinds the keys and the two modifier gestures. While it shows it
    takes every press that reaches it and every key. */
namespace shortcutspanel
{
/** Shows the panel in its reference list (not the editor), with an empty search at the top. */
void openReference (RollState& state);
/** Shows the panel straight in its shortcut editor (Keys tab, nothing being captured). */
void openShortcutEditor (RollState& state);
/** Hides the panel, emptying the search and scrolling back to the top. */
void close (RollState& state);

/** A press while the panel shows: true (taken) whatever it hit. */
bool press (const RollContext& context, const RollPress& press);
/** A key while the panel shows: its search text, a key being captured for a binding, Esc; true
    (taken) for every key. */
bool key (const RollContext& context, const juce::KeyPress& key);

/** Binds the panel's press candidate, its scrollbar thumb's drag and release and its key row. */
void registerPanel (RollRegistries& registries);
} // namespace shortcutspanel
} // namespace glimmerkey::pianoroll
