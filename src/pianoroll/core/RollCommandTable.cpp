/*
 * Routes key presses through an ordered list of named slots and lets menus run the same commands.
 * dispatch() walks the slots and stops at the first row that returns true; at the "commands" slot
 * it tries the command rows instead, in their stored order. Menu texts come from the same
 * CommandKeys that match the presses, so a changed binding shows in both. Focus loss and key state
 * changes run their own lists of steps, apart from the slots.
 */
#include "pianoroll/core/RollCommandTable.h"

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollTicker.h"
#include "prefs/ShortcutRegistry.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// Raw flags can also hold mouse buttons, so comparisons keep only these three.
constexpr int keyModifierFlags = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier
                                 | juce::ModifierKeys::altModifier;

// The groups, in the order a press meets them. "commands" is where the command rows run.
constexpr const char* groupSlots[] = {
    // open modals and what holds every key while it is open
    "activeGesture", "stampKeyPicker", "helpOverlay", "freeTransform", "quickDetune", "escapeTopmost", "inRollModals",
    "lfoDialogEscape", "rampDialogEscape", "generatorDialogEscape", "equationEscape", "editDialogEscape",
    // the window's running job (a save, an open)
    "windowJobEscape",
    // text fields
    "colourPickerNames",
    // tool states
    "performCancel", "stampRechord", "stampDismiss", "stopAllNotes", "stampAuditionKey", "keyboardNotes", "holdErase",
    // actions
    "commands",
    // fixed keys
    "space", "delete", "arrows",
};

// Brings a key code to one form for comparing: 1 and 'a' (97) both give 65, 'A'. Codes of 256 and
// up come back unchanged, so special keys with such codes stay distinct from letters.
int letterOf (int keyCode) noexcept
{
    // A control code (Ctrl+A .. Ctrl+Z as text) names its letter.
    if (keyCode >= 1 && keyCode <= 26)
        return 'A' + keyCode - 1;
    if (keyCode > 0 && keyCode < 256)
        return (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) keyCode);
    return keyCode;
}

// The modifiers must be equal, not merely include the wanted ones: Ctrl+Shift+Z does not match
// Ctrl+Z.
bool sameKey (const juce::KeyPress& press, const juce::KeyPress& wanted) noexcept
{
    return letterOf (press.getKeyCode()) == letterOf (wanted.getKeyCode())
           && (press.getModifiers().getRawFlags() & keyModifierFlags) == (wanted.getModifiers().getRawFlags() & keyModifierFlags);
}

juce::String keyText (const juce::KeyPress& key)
{
    juce::String text;
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown())
        text << "Ctrl+";
    if (mods.isShiftDown())
        text << "Shift+";
    if (mods.isAltDown())
        text << "Alt+";
    const int code = letterOf (key.getKeyCode());
    // Only visible ASCII is shown as itself; a space (32) and codes outside the range use JUCE's
    // own description.
    if (code > 32 && code < 127)
        return text + juce::String::charToString ((juce::juce_wchar) code);
    return text + juce::KeyPress (code).getTextDescription();
}
} // namespace

//==============================================================================
bool CommandKeys::matches (const juce::KeyPress& key, const prefs::ShortcutRegistry& shortcuts) const
{
    // Fixed presses are tried first and need no action in the registry.
    for (const auto& wanted : fixed)
        if (sameKey (key, wanted))
            return true;
    if (action.isEmpty())
        return false;
    const int number = shortcuts.actionForId (action);
    if (number < 0)
        return false;
    if (ctrlOfAction)
    {
        // Compared as a press with Ctrl alone, so Shift or Alt held as well does not match. A key
        // of 0 means none is bound.
        const int bound = shortcuts.binding (number).key;
        return bound != 0 && sameKey (key, juce::KeyPress (bound, juce::ModifierKeys::ctrlModifier, 0));
    }
    const auto mods = key.getModifiers();
    auto typed = key.getTextCharacter();
    // Some key events carry the printable key as the code alone; a plain or shifted one is taken
    // as typed. Ctrl never types a character.
    if (typed == 0 && ! mods.isCtrlDown() && key.getKeyCode() > 32 && key.getKeyCode() < 127)
        typed = (juce::juce_wchar) key.getKeyCode();
    return shortcuts.matches (number, typed, mods.isCtrlDown());
}

juce::String CommandKeys::text (const prefs::ShortcutRegistry& shortcuts) const
{
    // Only the first fixed key is shown; further ones still match but stay out of the text.
    if (! fixed.empty())
        return keyText (fixed.front());
    const int number = shortcuts.actionForId (action);
    if (number < 0 || ! shortcuts.hasKey (number))
        return {};
    return (ctrlOfAction ? "Ctrl+" : "") + shortcuts.keyLetter (number);
}

std::vector<juce::KeyPress> CommandKeys::presses (const prefs::ShortcutRegistry& shortcuts) const
{
    std::vector<juce::KeyPress> out (fixed.begin(), fixed.end());
    const int number = action.isEmpty() ? -1 : shortcuts.actionForId (action);
    if (number < 0)
        return out;
    const int bound = shortcuts.binding (number).key;
    if (ctrlOfAction)
    {
        if (bound != 0)
            out.push_back (juce::KeyPress (bound, juce::ModifierKeys::ctrlModifier, 0));
        return out;
    }
    // The key is passed as the text character too, because matches() reads that for a rebindable
    // action and liveKeys() feeds these presses back into it.
    for (const int key : { bound, shortcuts.binding (number).altKey })
        if (key != 0)
            out.push_back (juce::KeyPress (key, juce::ModifierKeys(), (juce::juce_wchar) key));
    return out;
}

//==============================================================================
RollCommandTable::RollCommandTable()
{
    // Every slot exists from the start in dispatch order, so the order in which rows are bound
    // later does not matter.
    for (const auto* name : groupSlots)
        slots.push_back ({ name, nullptr });
}

bool RollCommandTable::bindKeyRow (const char* slot, KeyRow row)
{
    // "commands" is refused because dispatch() runs the command rows at that place and would never
    // call a row bound to it.
    for (auto& s : slots)
        if (std::strcmp (s.name, slot) == 0 && std::strcmp (slot, "commands") != 0)
        {
            // A second binding is noted, yet it still replaces the first.
            if (s.row)
                namedStepsBoundTwice().push_back (slot);
            s.row = std::move (row);
            return true;
        }
    return knownOrReported (false, "key", slot);
}

bool RollCommandTable::isKeyRowBound (const char* slot) const
{
    for (const auto& s : slots)
        if (std::strcmp (s.name, slot) == 0)
            return s.row != nullptr;
    return false;
}

bool RollCommandTable::add (const juce::String& id, const juce::String& label, CommandKeys keys, Handler handler,
                            const char* before)
{
    if (! knownOrReported (id.isNotEmpty(), "command", ""))
        return false;
    Command row { id, label, std::move (keys), std::move (handler) };
    // Replacing in place keeps the row's priority, so `before` has no effect for an id that is
    // already there.
    for (auto& existing : commands)
        if (existing.id == id)
        {
            namedStepsBoundTwice().push_back (id.toStdString());
            existing = std::move (row);
            return true;
        }
    // A press walks the rows in order: one that must decide first goes before the row it names.
    auto at = commands.end();
    // A name that is not found leaves `at` at the end, so the row is appended.
    if (before != nullptr)
        at = std::find_if (commands.begin(), commands.end(), [before] (const Command& c) { return c.id == before; });
    commands.insert (at, std::move (row));
    return true;
}

bool RollCommandTable::addAction (const juce::String& id, Handler handler, const char* before)
{
    // The label stays empty here; menuText() fills it with the registry's name for the action.
    return add (id, {}, CommandKeys::ofAction (id), std::move (handler), before);
}

const RollCommandTable::Command* RollCommandTable::find (const juce::String& id) const
{
    for (const auto& c : commands)
        if (id == c.id)
            return &c;
    return nullptr;
}

bool RollCommandTable::has (const juce::String& id) const
{
    return find (id) != nullptr;
}

RollCommandTable::BuiltInKeyUse RollCommandTable::builtInKeyUse (juce::juce_wchar character) const
{
    BuiltInKeyUse use;
    const int letter = letterOf ((int) character);
    // Rows are walked in the order a press meets them and the first label found stays. Presses
    // with Ctrl or Alt count for neither field.
    for (const auto& c : commands)
        for (const auto& key : c.keys.fixed)
        {
            if (letterOf (key.getKeyCode()) != letter)
                continue;
            const int mods = key.getModifiers().getRawFlags() & keyModifierFlags;
            if (mods == 0 && use.plain.isEmpty())
                use.plain = c.label;
            else if (mods == juce::ModifierKeys::shiftModifier && use.shifted.isEmpty())
                use.shifted = c.label;
        }
    return use;
}

bool RollCommandTable::perform (const RollContext& context, const juce::String& id) const
{
    // The handler gets a default KeyPress, so a command that can run from a menu must not depend
    // on which key was pressed.
    const auto* c = find (id);
    return c != nullptr && c->handler && c->handler (context, juce::KeyPress());
}

bool RollCommandTable::runCommands (const RollContext& context, const juce::KeyPress& key) const
{
    const auto& shortcuts = *context.services.shortcuts;
    // A handler that returns false lets the search go on, so several rows can share a press and
    // the first one that acts takes it.
    for (const auto& c : commands)
        if (c.handler && c.keys.matches (key, shortcuts) && c.handler (context, key))
            return true;
    return false;
}

bool RollCommandTable::dispatch (const RollContext& context, const juce::KeyPress& key) const
{
    // A key may begin what needs the roll's ticks (a slide, a held key, the upkeep after an edit):
    // the timer that stopped when nothing moved runs again.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
    // A row may close the roll's view of the model or start a modal; the order is read afresh.
    for (const auto& s : slots)
    {
        // This slot holds no row of its own and only marks where the commands run: after the text
        // fields and tool states, before the fixed keys.
        if (std::strcmp (s.name, "commands") == 0)
        {
            if (runCommands (context, key))
                return true;
        }
        else if (s.row && s.row (context, key))
            return true;
    }
    return false;
}

RollCommandTable::MenuText RollCommandTable::menuText (const juce::String& id, const prefs::ShortcutRegistry& shortcuts) const
{
    const auto* c = find (id);
    if (c == nullptr)
        return {};
    MenuText text { c->label, c->keys.text (shortcuts) };
    // A command's own label wins; the registry's name serves only rows added without one.
    if (text.label.isEmpty() && c->keys.action.isNotEmpty())
        if (const auto number = shortcuts.actionForId (c->keys.action); number >= 0)
            text.label = shortcuts.bindingName (number);
    return text;
}

juce::String RollCommandTable::liveKeys (const RollContext& context, std::initializer_list<const char*> ids) const
{
    if (context.services.shortcuts == nullptr)
        return {};
    const auto& shortcuts = *context.services.shortcuts;
    juce::StringArray texts;
    for (const auto* id : ids)
    {
        const auto at = std::find_if (commands.begin(), commands.end(), [id] (const Command& c) { return c.id == id; });
        // An id that was never added, or whose own claim is off at the moment, contributes no key.
        if (at == commands.end() || (at->keys.claims && ! at->keys.claims (context)))
            continue;
        // An earlier row hides this command only if it has a handler and a claim that holds now; a
        // row without a claim may pass the press on, so it is ignored. One claimed press is enough
        // to leave the command out. With an earlier row claiming Ctrl+T, a later command on Ctrl+T
        // shows no key until that claim answers false.
        const bool claimedEarlier = [&] {
            for (const auto& press : at->keys.presses (shortcuts))
                for (auto before = commands.begin(); before != at; ++before)
                    if (before->handler && before->keys.claims && before->keys.matches (press, shortcuts) && before->keys.claims (context))
                        return true;
            return false;
        }();
        if (! claimedEarlier)
            texts.addIfNotAlreadyThere (at->keys.text (shortcuts));
    }
    // A command without a key gives empty text, which would leave a stray " / " in the result.
    texts.removeEmptyStrings();
    return texts.joinIntoString (" / ");
}

juce::String RollCommandTable::labelWithKeys (const RollContext& context, const juce::String& label,
                                               std::initializer_list<const char*> ids) const
{
    const auto keys = liveKeys (context, ids);
    return keys.isEmpty() ? label : label + "  (" + keys + ")";
}

void RollCommandTable::addMenuItem (juce::PopupMenu& menu, const RollContext& context, const juce::String& id, bool enabled) const
{
    const auto* c = find (id);
    if (c == nullptr)
        return;
    const auto text = menuText (id, *context.services.shortcuts);
    juce::PopupMenu::Item item (text.label);
    // The live keys are used rather than text.keys, so the item names no key that an earlier row
    // claims.
    item.shortcutKeyDescription = liveKeys (context, { id.toRawUTF8() });
    item.isEnabled = enabled;
    // The item may be chosen after the roll has gone, so the action checks the host's lifetime
    // token before it touches the table or the context, both held as bare pointers. The id is
    // copied because the caller's reference may have ended by then.
    const auto alive = context.host.lifetime();
    const RollContext* ctx = &context;
    const juce::String commandId = id;
    item.action = [this, alive, ctx, commandId] {
        if (! alive.expired())
            perform (*ctx, commandId);
    };
    menu.addItem (std::move (item));
}

void RollCommandTable::focusLost (const RollContext& context) const
{
    // Each step on its own: one that runs out of memory must not keep the next from releasing
    // the notes that sound.
    for (const auto& step : focusSteps)
        outOfMemory::refusing (context, [&] {
            step (context);
            // A focus step returns nothing, so the wrapper reports it as done.
            return true;
        });
}

bool RollCommandTable::keyStateChanged (const RollContext& context, bool isKeyDown) const
{
    bool any = false;
    // The call stands left of || so that each step runs even after an earlier one returned true;
    // swapped round, the first success would skip the rest and leave their keys held.
    for (const auto& step : keyStateSteps)
        any = outOfMemory::refusing (context, [&] { return step (context, isKeyDown); }) || any;
    return any;
}

std::vector<const char*> RollCommandTable::slotOrder()
{
    return { std::begin (groupSlots), std::end (groupSlots) };
}

std::vector<juce::String> RollCommandTable::commandOrder() const
{
    std::vector<juce::String> ids;
    ids.reserve (commands.size());
    // Rows added with `before` appear where they were inserted, not in the order of the add()
    // calls.
    for (const auto& c : commands)
        ids.push_back (c.id);
    return ids;
}
} // namespace glimmerkey::pianoroll
