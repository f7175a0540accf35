#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class ShortcutRegistry;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** How a command row recognises its key press.

    - `action`: a rebindable action of the shortcut registry, by its identifier ("chop"): the typed
      character against the action's keys (ShortcutRegistry::matches), so a rebinding takes effect
      at the next press. A letter typed with Ctrl carries no character and never matches.
    - `ctrlOfAction`: Ctrl alone with the action's current key ("Ctrl + the chop key"); never when
      the action has no key.
    - `fixed`: exact presses: the same key (letters in either case) with exactly the same Ctrl,
      Shift and Alt. */
struct CommandKeys
{
    juce::String action;
    bool ctrlOfAction = false;
    std::vector<juce::KeyPress> fixed;

    /** Set for a row that takes its keys whatever it is asked to do (every later row that wants
        the same press never sees it) while this answers true, as a preference can switch a key
        off. Rows without it may let a press pass on to later rows and take nothing from them. */
    std::function<bool (const RollContext&)> claims;

    static CommandKeys ofAction (const juce::String& id) { return { id, false, {}, {} }; }
    static CommandKeys ctrlOf (const juce::String& id) { return { id, true, {}, {} }; }
    static CommandKeys exactly (std::vector<juce::KeyPress> keys) { return { {}, false, std::move (keys), {} }; }
    /** These keys, taken from every later row while `whileOn` answers true. */
    CommandKeys claiming (std::function<bool (const RollContext&)> whileOn) &&
    {
        claims = std::move (whileOn);
        return std::move (*this);
    }

    /** Whether the press is one of these keys under the registry's current bindings. */
    bool matches (const juce::KeyPress& key, const prefs::ShortcutRegistry& shortcuts) const;
    /** How the keys show in a menu or a tip ("Ctrl+Z", "Q", "Ctrl+R"); empty without a key. */
    juce::String text (const prefs::ShortcutRegistry& shortcuts) const;
    /** The presses these keys stand for under the current bindings (one per key). */
    std::vector<juce::KeyPress> presses (const prefs::ShortcutRegistry& shortcuts) const;
};

/** The roll's key handling: every press that reaches the focused roll runs through ordered row
    groups - the open modals, the text fields, the tool states, the commands, the fixed keys - and
    the first row that takes it ends it.

    Each group is a fixed list of named slots, which the folder that owns the behaviour binds from
    its registration; an unbound slot is skipped. The commands are rows keyed by string
    identifiers (the shortcut registry's action identifiers for the rebindable ones, "undo",
    "copy" ... for the built-in ones), each added by the folder that owns it: a press tries them in
    the order they were added, and a row that must decide before another row taking the same
    press names that row when it is added. The menus read the same rows (label, key text, what
    runs), so a menu item and its key never drift apart. Message thread only. */
class RollCommandTable
{
public:
    /** A command: true when it was consumed. The press is empty when a menu runs it. */
    using Handler = std::function<bool (const RollContext&, const juce::KeyPress&)>;
    /** A key row of a group slot: true when it took the press. */
    using KeyRow = std::function<bool (const RollContext&, const juce::KeyPress&)>;
    /** Something to end when the roll loses the keyboard focus or a key goes up. */
    using FocusStep = std::function<void (const RollContext&)>;
    using KeyUpStep = std::function<bool (const RollContext&, bool isKeyDown)>;

    RollCommandTable();

    //==============================================================================
    /** Binds a slot of a row group by name; false when no group has that slot. */
    bool bindKeyRow (const char* slot, KeyRow row);
    bool isKeyRowBound (const char* slot) const;

    /** Adds the command `id` with its keys and label, after the rows added so far, or just before
        the row `before` when that row is there (a row added later goes after it anyway). A second
        add of an id replaces the first in its place (and is reported); false for an empty id. */
    bool add (const juce::String& id, const juce::String& label, CommandKeys keys, Handler handler,
              const char* before = nullptr);
    /** A rebindable action of the shortcut registry, under its own identifier. */
    bool addAction (const juce::String& id, Handler handler, const char* before = nullptr);
    bool has (const juce::String& id) const;

    /** The built-in commands whose own key is this character typed alone (`plain`) or with Shift
        (`shifted`), by label; empty where none is. A rebindable action given the character would
        lose those presses to them. */
    struct BuiltInKeyUse
    {
        juce::String plain, shifted;
    };
    BuiltInKeyUse builtInKeyUse (juce::juce_wchar character) const;

    /** Runs a command as a menu does (no key press); false when it is unbound or did nothing. */
    bool perform (const RollContext& context, const juce::String& id) const;

    /** The press through every group in order; true when a row took it. */
    bool dispatch (const RollContext& context, const juce::KeyPress& key) const;

    //==============================================================================
    /** What a menu shows of a command. */
    struct MenuText
    {
        juce::String label, keys;
    };
    MenuText menuText (const juce::String& id, const prefs::ShortcutRegistry& shortcuts) const;
    /** The keys that run the command now, as a menu shows them: a key an earlier row claims
        (Ctrl+T while Free Transform has it) or that its own row has switched off is left out, so a
        menu never names a key that runs something else. Several commands' keys are joined with
        " / " ("T / Ctrl+T"); empty when none has a live key. */
    juce::String liveKeys (const RollContext& context, std::initializer_list<const char*> ids) const;
    /** `label` with the commands' live keys after it ("Chop...  (Ctrl+K)"), or `label` alone. */
    juce::String labelWithKeys (const RollContext& context, const juce::String& label, std::initializer_list<const char*> ids) const;
    /** Adds the command as a menu item (label, key text, runs the same handler); nothing for a
        command that is not bound. */
    void addMenuItem (juce::PopupMenu& menu, const RollContext& context, const juce::String& id, bool enabled = true) const;

    //==============================================================================
    /** Steps run when the roll loses the focus or is hidden (held keys, auditions). */
    void addFocusLostStep (FocusStep step) { focusSteps.push_back (std::move (step)); }
    void focusLost (const RollContext& context) const;
    /** Steps run when a key goes down or up; true when one of them released something. */
    void addKeyStateStep (KeyUpStep step) { keyStateSteps.push_back (std::move (step)); }
    bool keyStateChanged (const RollContext& context, bool isKeyDown) const;

    /** The slot names of every group, in order (tests, the documentation). */
    static std::vector<const char*> slotOrder();
    /** The command ids in the order a press tries them. */
    std::vector<juce::String> commandOrder() const;

private:
    struct Slot
    {
        const char* name;
        KeyRow row;
    };
    struct Command
    {
        juce::String id;
        juce::String label;
        CommandKeys keys;
        Handler handler;
    };
    bool runCommands (const RollContext& context, const juce::KeyPress& key) const;
    const Command* find (const juce::String& id) const;

    std::vector<Slot> slots;
    std::vector<Command> commands;
    std::vector<FocusStep> focusSteps;
    std::vector<KeyUpStep> keyStateSteps;
};
} // namespace glimmerkey::pianoroll
