/*
 * Maps key presses to handlers that act on the roll. A press is tried against the fixed keys
 * first, and only if none handles it does the shortcut registry translate the typed character into
 * an action number for the table of rows. A handler's true means the key was used; false lets the
 * search go on or hands the key back to the caller.
 */
#include "pianoroll/keys/RollCommandTable.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/RunnerKey.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
bool RollCommandTable::perform (const RollContext& context, int action) const
{
    // An unknown action, an empty handler and a handler that declines all give false.
    const auto it = rows.find (action);
    return it != rows.end() && it->second && it->second (context);
}

namespace
{
// Only these flags count in a comparison; others, such as a held mouse button, are masked off on
// both sides.
constexpr int keyModifierFlags = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier
                                 | juce::ModifierKeys::altModifier;

// Stored rows and pressed keys both pass through here, so case never matters: 'r' gives 'R', and
// control code 18 gives 'A' + 17, also 'R'.
juce::juce_wchar letterOf (int keyCode) noexcept
{
    // A control code (Ctrl+A .. Ctrl+Z as text) names its letter.
    if (keyCode >= 1 && keyCode <= 26)
        return (juce::juce_wchar) ('A' + keyCode - 1);
    return juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) keyCode);
}
} // namespace

void RollCommandTable::addFixedKey (juce::juce_wchar letter, juce::ModifierKeys modifiers, Handler handler)
{
    fixedKeys.push_back ({ letterOf ((int) letter), modifiers.getRawFlags() & keyModifierFlags, std::move (handler) });
}

bool RollCommandTable::performFixedKey (const RollContext& context, const juce::KeyPress& key) const
{
    const auto letter = letterOf (key.getKeyCode());
    const int modifiers = key.getModifiers().getRawFlags() & keyModifierFlags;
    // The first matching row with a handler decides, even when it returns false; later rows for
    // the same key are then not tried.
    for (const auto& row : fixedKeys)
        if (row.letter == letter && row.modifiers == modifiers && row.handler)
            return row.handler (context);
    return false;
}

bool RollCommandTable::performKeyPress (const RollContext& context, const juce::KeyPress& key) const
{
    if (performFixedKey (context, key))
        return true;
    const auto typed = key.getTextCharacter();
    // Keys that type no character, and combinations with Alt, can only be reached as fixed keys.
    if (typed == 0 || key.getModifiers().isAltDown())
        return false;
    // A negative number means that no action is bound to the key.
    const int action = context.services.shortcuts->actionForKey (typed, key.getModifiers().isCtrlDown());
    return action >= 0 && perform (context, action);
}

void registerCoreCommands (RollCommandTable& table)
{
    using prefs::ShortcutAction;
    // Builds one handler per tool; the inner lambda copies the number, so it stays valid after
    // registration ends. The layout is marked stale before the repaint is requested.
    const auto selectTool = [] (int tool) {
        return [tool] (const RollContext& c) {
            c.state.tool.tool = tool;
            c.state.layoutStale = true;
            c.host.repaintRoll();
            return true;
        };
    };
    table.add ((int) ShortcutAction::toolPencil, selectTool (toolPencil));
    table.add ((int) ShortcutAction::toolPoint, selectTool (toolPoint));
    table.add ((int) ShortcutAction::toolSelect, selectTool (toolSelect));
    table.add ((int) ShortcutAction::toolCut, selectTool (toolCut));
    table.add ((int) ShortcutAction::toolBrush, selectTool (toolBrush));
    table.add ((int) ShortcutAction::toolStamp, selectTool (toolStamp));
    table.add ((int) ShortcutAction::toolPerform, selectTool (toolPerform));
    table.add ((int) ShortcutAction::toggleReveal, [] (const RollContext& c) {
        c.state.tool.reveal = ! c.state.tool.reveal;
        c.host.repaintRoll();
        return true;
    });
    // Modifiers must match exactly, so adding Alt to Ctrl+Shift+R does not reach this row.
    table.addFixedKey ('R', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier),
                       toggleRunner);
}
} // namespace glimmerkey::pianoroll
