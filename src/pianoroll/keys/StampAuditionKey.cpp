/*
 * Parses the stored audition key, formats it for display and matches presses against it. Parsing
 * falls back to a valid key, so callers have a real binding to compare with.
 */
#include "pianoroll/keys/StampAuditionKey.h"

namespace glimmerkey::pianoroll
{
juce::KeyPress stampAuditionKeyPress (const juce::String& description)
{
    const auto key = description.trim().isEmpty() ? juce::KeyPress() : juce::KeyPress::createFromDescription (description);
    if (! key.isValid())
        return juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0);
    return key;
}

juce::String stampAuditionKeyText (const juce::KeyPress& key)
{
    juce::String text;
    const auto mods = key.getModifiers();
    if (mods.isAltDown())
        text << "Alt+";
    if (mods.isShiftDown())
        text << "Shift+";
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::spaceKey)
        return text + "Space";
    // Relies on the function key codes being consecutive: F5 is F1Key + 4.
    for (int f = 1; f <= 12; ++f)
        if (code == juce::KeyPress::F1Key + (f - 1))
            return text + "F" + juce::String (f);
    // Printable ASCII without the space, which was handled above; code 97 ('a') shows as "A".
    if (code >= 33 && code <= 126)
        return text + juce::String::charToString (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code));
    // A press rebuilt from the code alone carries no modifiers, so the prefixes are not written
    // twice.
    return text + juce::KeyPress (code).getTextDescription();
}

bool isStampAuditionKey (const juce::KeyPress& press, const juce::KeyPress& binding)
{
    const auto strip = [] (juce::ModifierKeys m) { return m.withoutMouseButtons().getRawFlags(); };
    if (strip (press.getModifiers()) != strip (binding.getModifiers()))
        return false;
    const int a = press.getKeyCode(), b = binding.getKeyCode();
    if (a == b)
        return true;
    // Codes 65 and 97 both lower to 97 and match; larger codes must be identical.
    return a < 256 && b < 256
           && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) a) == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) b);
}
} // namespace glimmerkey::pianoroll
