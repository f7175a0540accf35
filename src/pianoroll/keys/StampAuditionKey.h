#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
/** The key press a stored description names (JUCE's own description form); Shift+Space for an
    empty text or one that names no key. */
juce::KeyPress stampAuditionKeyPress (const juce::String& description);

/** How the key shows: "Alt+" and "Shift+" (Ctrl is not shown), then "Space", "F1".."F12", the
    upper-case character for printable keys, or JUCE's name for the key. */
juce::String stampAuditionKeyText (const juce::KeyPress& key);

/** Whether a press is the binding: equal modifiers (mouse buttons aside) and equal key codes, or
    both below 256 and equal once lower-cased. */
bool isStampAuditionKey (const juce::KeyPress& press, const juce::KeyPress& binding);
} // namespace glimmerkey::pianoroll
