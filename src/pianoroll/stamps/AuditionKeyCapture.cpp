/*
 * Turns the next key press into the Stamp tool's audition key, or explains why that key won't do.
 * captureAuditionKey tests for Escape first, then for a refusal, and stores a key that passes
 * both. The keys it shadows are gathered afterwards for the banner and never block the choice. A
 * flag in the stamp state marks the waiting: Escape or an accepted key clears it, a refusal leaves
 * it set.
 */
#include "pianoroll/stamps/AuditionKeyCapture.h"

#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/StampAuditionKey.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
namespace
{
using K = juce::KeyPress;

/** The roll's built-in single-key actions (tools to the equation): the ones a letter shadows. */
constexpr int lastSingleKeyAction = 22;

bool isDefaultAuditionKey (const K& key)
{
    return key.getKeyCode() == K::spaceKey && key.getModifiers().withoutMouseButtons() == juce::ModifierKeys::shiftModifier;
}

/** The character a key types, lower-cased (0 for keys that type none). */
juce::juce_wchar typedCharacter (const K& key)
{
    auto c = key.getTextCharacter();
    // Some presses carry no text, so a printable key code stands in: code 66 without text gives
    // 'B', then 'b'. Space (32) is outside this fallback.
    if (c == 0 && key.getKeyCode() > 32 && key.getKeyCode() < 127)
        c = (juce::juce_wchar) key.getKeyCode();
    return juce::CharacterFunctions::toLowerCase (c);
}

bool playsAKeyboardNote (const RollContext& context, const K& key)
{
    const auto& state = context.state;
    // One modifier is enough to rule a note out, so Shift+Q is no conflict here even if Q plays
    // one.
    if (! state.audition.keyboardMidiOn || key.getModifiers().withoutMouseButtons().getRawFlags() != 0)
        return false;
    const int code = key.getKeyCode();
    const auto typed = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) code;
    const int layout = context.services.preferences != nullptr ? context.services.preferences->keyboardLayout : 0;
    // A negative result means the key plays no note in this layout and octave.
    return computerKeyToNote ((int) juce::CharacterFunctions::toUpperCase (typed), layout, state.quick.keyboardOctave) >= 0;
}
} // namespace

juce::String auditionKeyRefusal (const K& key)
{
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers().withoutMouseButtons();
    // Modifiers are not looked at here, so Shift+Return is refused just like Return.
    if (code == K::returnKey || code == K::backspaceKey || code == K::tabKey || code == K::deleteKey)
        return "That key edits the roll everywhere.";
    if (code == K::leftKey || code == K::rightKey || code == K::upKey || code == K::downKey)
        return "The arrows move notes (and a chord build's note).";
    // Any modifier lets Space past this test, which is how Shift+Space stays available.
    if (code == K::spaceKey && mods.getRawFlags() == 0)
        return "Space on its own is play / stop.";
    if (mods.isCtrlDown() || mods.isCommandDown())
        return "Ctrl shortcuts (undo, copy...) stay as they are.";
    return {};
}

juce::StringArray auditionKeyConflicts (const prefs::ShortcutRegistry& shortcuts, const K& key)
{
    juce::StringArray labels;
    const auto character = typedCharacter (key);
    if (character == 0)
        return labels;
    const bool ctrl = key.getModifiers().isCtrlDown() || key.getModifiers().isCommandDown();
    for (int action = 0; action <= lastSingleKeyAction; ++action)
    {
        const auto* entry = shortcuts.find (action);
        // The character was lower-cased above, so an entry matches by a lower-case `key` or
        // `altKey`.
        if (entry == nullptr || (entry->key != (int) character && entry->altKey != (int) character))
            continue;
        if (ctrl && entry->blockedByCtrl)
            continue;
        labels.add (entry->label);
    }
    return labels;
}

bool captureAuditionKey (const RollContext& context, const K& key)
{
    auto& stamp = stampStateOf (context);
    auto* preferences = context.services.preferences;
    // Reads the preference when called, so a refusal names the key that is still in force.
    const auto currentText = [preferences] {
        return stampAuditionKeyText (stampAuditionKeyPress (preferences != nullptr ? preferences->stampAuditionKey : juce::String()));
    };
    auto& warning = context.state.panels.warning;

    // Has to come before the refusal test and the storing, or Escape could itself become the
    // audition key.
    if (key.getKeyCode() == K::escapeKey)
    {
        stamp.auditionKeyCapture = false;
        context.host.repaintRoll();
        return true;
    }
    if (const auto reason = auditionKeyRefusal (key); reason.isNotEmpty())
    {
        // The chip keeps waiting: the next key may be a good one.
        warning.show ("Pick another key", reason + " Esc keeps " + currentText() + ".");
        context.host.repaintRoll();
        return true;
    }

    // The default is stored as an empty text, any other key as its description. Without
    // preferences nothing is stored, yet the capture still ends.
    if (preferences != nullptr)
        prefs::PreferenceAccessors (*preferences).setStampAuditionKey (isDefaultAuditionKey (key) ? juce::String() : key.getTextDescription());
    stamp.auditionKeyCapture = false;

    // Checked after storing, since a conflict is only reported. The Keyboard MIDI note is added
    // separately because it has no entry in the registry loop.
    auto conflicts = context.services.shortcuts != nullptr ? auditionKeyConflicts (*context.services.shortcuts, key) : juce::StringArray();
    if (playsAKeyboardNote (context, key))
        conflicts.add ("a Keyboard MIDI note");
    warning.show ("Audition key: " + stampAuditionKeyText (key),
                  conflicts.isEmpty() ? juce::String ("Hold it with the Stamp tool to hear the chord.")
                                      : "In Stamp it now auditions instead of " + conflicts.joinIntoString (", ")
                                            + " (the rest of the time it works as before).");
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
