#pragma once

#include "prefs/ShortcutRegistry.h"

#include <functional>
#include <map>
#include <vector>

namespace glimmerkey::prefs
{
/** One window's commands: what each does, under the identifier and keys the shortcut registry
    keeps. A facade owns one; each folder of the window adds its rows from its own registration
    function (one row and a handler per command), and the key handling and the menus read the
    table instead of switching over a shared list.

    The keys stay with ShortcutRegistry, so settings.json keeps its "shortcuts" form: a table row
    registers its command there (JUCE's ApplicationCommandManager would bring its own key-mapping
    format and a target chain the roll does not need). Message thread only. */
class CommandTable
{
public:
    using Handler = std::function<void()>;

    explicit CommandTable (ShortcutRegistry& registry = ShortcutRegistry::instance());

    /** Adds a command with its default keys; the action number, or -1 when the identifier
        cannot be registered. A second row for the same identifier replaces the handler. */
    int add (const ShortcutRegistry::ActionSpec& spec, Handler handler);

    /** Gives a handler to an action of the registry's built-in table ("toolPencil"); -1 when the
        identifier names none. */
    int attach (const juce::String& id, Handler handler);

    /** Runs a command; false when the table has no handler for it. */
    bool invoke (int action) const;
    bool invoke (const juce::String& id) const;

    /** Runs the command bound to a typed character (Ctrl-blocked commands stay silent while Ctrl
        is held); false when no command of this table takes it. */
    bool invokeForKey (juce::juce_wchar typed, bool ctrlHeld) const;

    struct Row
    {
        int action = -1;
        juce::String id, label, category;
    };
    /** The commands in the order they were added (menus, the shortcut list). */
    std::vector<Row> rows() const;

private:
    int store (int action, Handler handler);

    ShortcutRegistry& registry;
    std::map<int, Handler> handlers;
    std::vector<int> order;
};
} // namespace glimmerkey::prefs
