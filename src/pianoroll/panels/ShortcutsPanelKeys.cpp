#include "pianoroll/panels/ShortcutsPanel.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHelpOverlayState.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll::shortcutspanel
{
namespace
{
bool isPlainEscape (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown();
}

/** A key taken while a binding is being captured. */
void captureKey (const RollContext& context, const juce::KeyPress& key)
{
    auto& help = context.state.help;
    auto& registry = *context.services.shortcuts;
    const auto save = [&] {
        if (context.services.preferences != nullptr)
            context.services.preferences->save();
        help.listening = false;
    };
    if (isPlainEscape (key))
    {
        help.listening = false;
        help.statusMessage.clear();
        return;
    }
    const int code = key.getKeyCode();
    if (help.listeningAlternate && (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey))
    {
        registry.clearAltKey (help.listeningAction);
        help.statusMessage = "Removed alt key";
        save();
        return;
    }
    // Space and the keys without a printable character can never become a binding.
    const auto typed = key.getTextCharacter();
    if (typed < 33 || typed > 126)
        return;
    const auto lower = juce::CharacterFunctions::toLowerCase (typed);
    const auto upper = juce::String::charToString (juce::CharacterFunctions::toUpperCase (typed));
    // A key the roll keeps for a command of its own would reach that command first, and the new
    // binding would never run: it is refused, and the capture waits for another key. Where the
    // command keeps only part of the key (its Shift form, or the key with one tool), the binding
    // is made and the status says what stays the command's.
    const auto& commands = context.registries.commands;
    const auto builtIn = commands.builtInKeyUse (lower);
    juce::StringArray kept;
    const bool performOnly = builtIn.plain.isNotEmpty() && builtIn.plain == commands.menuText ("performScrollTarget", registry).label;
    if (builtIn.plain.isNotEmpty() && ! performOnly)
    {
        help.statusMessage = upper + " is taken by \"" + builtIn.plain + "\"" + RollHelpOverlayState::refusedKeyEnding;
        return;
    }
    if (performOnly)
        kept.add (upper + " stays \"" + builtIn.plain + "\" with the Perform tool");
    else if (builtIn.shifted.isNotEmpty())
        kept.add ("Shift+" + upper + " stays \"" + builtIn.shifted + "\"");
    // A key another command holds is taken over, not refused: that command loses it and the
    // status line names it, so the user sees at once what to rebind next.
    const auto owner = registry.findConflict (help.listeningAction, lower);
    if (owner.conflict)
        kept.insert (0, "Unbound \"" + owner.otherName + "\" (was " + upper + ")");
    help.statusMessage = kept.joinIntoString ("  -  ");
    if (help.listeningAlternate)
        registry.assignAltKey (help.listeningAction, lower);
    else
        registry.assignKey (help.listeningAction, lower);
    save();
}

void typeIntoSearch (RollState& state, const juce::KeyPress& key)
{
    auto& help = state.help;
    const auto typed = key.getTextCharacter();
    if (typed == '?' || typed == '/' || isPlainEscape (key))
    {
        close (state);
        return;
    }
    if (key.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        if (help.search.isNotEmpty())
            help.search = help.search.dropLastCharacters (1);
        help.scroll = 0.0f;
        return;
    }
    if (typed >= 32 && typed <= 126)
    {
        help.search += juce::String::charToString (typed);
        help.scroll = 0.0f;
    }
}
} // namespace

bool key (const RollContext& context, const juce::KeyPress& key)
{
    auto& state = context.state;
    if (! state.panels.helpShown)
        return false;
    auto& help = state.help;
    if (! help.editorMode)
        typeIntoSearch (state, key);
    else if (help.listening)
        captureKey (context, key);
    else if (isPlainEscape (key))
    {
        // Out of the editor, back to the list (a second Escape closes it).
        help.editorMode = false;
        help.listening = false;
        help.statusMessage.clear();
    }
    state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::shortcutspanel
