#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ShortcutRegistry;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Why a key cannot become the audition key (empty when it can): the keys that edit the roll
    everywhere, the arrows, Space on its own and anything with Ctrl keep their usual jobs. */
juce::String auditionKeyRefusal (const juce::KeyPress& key);

/** The labels of the roll's single-key actions that the key would shadow while the Stamp tool
    is active (those that ignore Ctrl are left out for a key with Ctrl). */
juce::StringArray auditionKeyConflicts (const prefs::ShortcutRegistry& shortcuts, const juce::KeyPress& key);

/** The key typed while the panel's audition-key chip waits for one: Escape gives up, a refused
    key is explained and the chip keeps waiting, any other key is stored (Shift+Space as the
    default) and the warning banner says what the key now shadows. Always takes the key. */
bool captureAuditionKey (const RollContext& context, const juce::KeyPress& key);
} // namespace glimmerkey::pianoroll
