#include "prefs/ShortcutRegistry.h"

// The registry's lookups, matching, rebinding and gesture checks for the roll's key handling,
// shortcut editor and hint line (the table and its storage are in ShortcutRegistry.cpp).

namespace glimmerkey::prefs
{
namespace
{
int lowered (juce::juce_wchar c)
{
    return static_cast<int> (juce::CharacterFunctions::toLowerCase (c));
}

juce::String upperLetter (int character)
{
    if (character == 0)
        return {};
    return juce::String::charToString (juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (character)));
}
} // namespace

const ShortcutRegistry::Entry& ShortcutRegistry::binding (int action) const
{
    static const Entry none {};
    const auto it = current.find (action);
    return it != current.end() ? it->second : none;
}

juce::String ShortcutRegistry::keyLetter (int action) const
{
    return upperLetter (binding (action).key);
}

juce::String ShortcutRegistry::altKeyLetter (int action) const
{
    return upperLetter (binding (action).altKey);
}

juce::String ShortcutRegistry::keysText (int action) const
{
    auto text = keyLetter (action);
    if (hasAltKey (action))
        text << "/" << altKeyLetter (action);
    return text;
}

const ShortcutRegistry::ModifierEntry& ShortcutRegistry::modifierBinding (int gesture) const
{
    static const ModifierEntry none {};
    const auto it = gestures.find (gesture);
    return it != gestures.end() ? it->second : none;
}

juce::String ShortcutRegistry::modifierName (const ModifierEntry& gesture)
{
    switch (static_cast<int> (gesture.current))
    {
        case 0:
        case 3: return "Ctrl";
        case 1: return "Alt";
        case 2: return "Shift";
        default: return "?";
    }
}

const std::vector<int>& ShortcutRegistry::actionDisplayOrder()
{
    static const std::vector<int> order { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 22, 14, 15, 16, 17, 18, 19, 21 };
    return order;
}

const std::vector<int>& ShortcutRegistry::gestureIds()
{
    static const std::vector<int> ids { highlightSelect, addPitchPoints };
    return ids;
}

bool ShortcutRegistry::matches (int action, juce::juce_wchar typed, bool ctrlHeld) const
{
    const auto it = current.find (action);
    if (it == current.end())
        return false;
    const auto& entry = it->second;
    if (entry.blockedByCtrl && ctrlHeld)
        return false;
    const int c = lowered (typed);
    return c != 0 && (c == entry.key || c == entry.altKey);
}

ShortcutRegistry::Conflict ShortcutRegistry::findConflict (int action, juce::juce_wchar character) const
{
    Conflict result;
    const int c = lowered (character);
    if (c == 0 || c == '\t' || c == '\n' || c == ' ')
        return result;
    result.valid = true;
    for (const auto& [other, entry] : current)
    {
        if (other == action)
            continue;
        if (entry.key == c || entry.altKey == c)
        {
            result.conflict = true;
            result.otherAction = other;
            result.otherName = entry.label;
            break;
        }
    }
    return result;
}

void ShortcutRegistry::assignKey (int action, juce::juce_wchar character)
{
    const auto it = current.find (action);
    if (it == current.end())
        return;
    const int c = lowered (character);
    unbindCharacterElsewhere (action, c);
    it->second.key = c;
    if (it->second.altKey == c)
        it->second.altKey = 0;
}

void ShortcutRegistry::assignAltKey (int action, juce::juce_wchar character)
{
    const auto it = current.find (action);
    if (it == current.end())
        return;
    const int c = lowered (character);
    unbindCharacterElsewhere (action, c);
    it->second.altKey = c;
    if (it->second.key == c)
        it->second.key = 0;
}

void ShortcutRegistry::clearAltKey (int action)
{
    if (auto it = current.find (action); it != current.end())
        it->second.altKey = 0;
}

void ShortcutRegistry::clearBinding (int action)
{
    if (auto it = current.find (action); it != current.end())
        it->second.key = it->second.altKey = 0;
}

void ShortcutRegistry::resetToDefaults()
{
    current = defaults;
    gestures.clear();
    addModifierDefaults();
}

bool ShortcutRegistry::isModifierAtDefault (int gesture) const
{
    const auto it = gestures.find (gesture);
    return it == gestures.end() || it->second.current == it->second.defaultKind;
}

juce::String ShortcutRegistry::conflictingGestureName (int gesture) const
{
    const auto it = gestures.find (gesture);
    if (it == gestures.end())
        return {};
    for (const auto& [other, entry] : gestures)
        if (other != gesture && entry.current == it->second.current)
            return entry.label;
    return {};
}

bool ShortcutRegistry::modifierConflicts (int gesture) const
{
    return conflictingGestureName (gesture).isNotEmpty();
}

bool ShortcutRegistry::anyModifierConflict() const
{
    for (const auto& [gesture, entry] : gestures)
        if (modifierConflicts (gesture))
            return true;
    return false;
}
} // namespace glimmerkey::prefs
