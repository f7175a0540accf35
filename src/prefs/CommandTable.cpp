/*
 * Ties the registry's action numbers to this window's handlers. Both ways of adding a command end
 * in store, and identifiers and typed keys are first turned into an action number by the registry,
 * then run through the one invoke that looks up the handler.
 */
#include "prefs/CommandTable.h"

#include <algorithm>

namespace glimmerkey::prefs
{
CommandTable::CommandTable (ShortcutRegistry& r) : registry (r)
{
}

int CommandTable::add (const ShortcutRegistry::ActionSpec& spec, Handler handler)
{
    return store (registry.registerAction (spec), std::move (handler));
}

int CommandTable::attach (const juce::String& id, Handler handler)
{
    return store (registry.actionForId (id), std::move (handler));
}

int CommandTable::store (int action, Handler handler)
{
    if (action < 0)
        return -1;
    // A repeated action keeps its first place while its handler is replaced: storing 7, 9, 7 lists
    // 7, 9 and runs the second handler for 7.
    if (std::find (order.begin(), order.end(), action) == order.end())
        order.push_back (action);
    handlers[action] = std::move (handler);
    return action;
}

bool CommandTable::invoke (int action) const
{
    const auto it = handlers.find (action);
    // Calling an empty std::function would throw, so a row stored with one is listed but reports
    // false here.
    if (it == handlers.end() || ! it->second)
        return false;
    it->second();
    return true;
}

bool CommandTable::invoke (const juce::String& id) const
{
    return invoke (registry.actionForId (id));
}

bool CommandTable::invokeForKey (juce::juce_wchar typed, bool ctrlHeld) const
{
    const int action = registry.actionForKey (typed, ctrlHeld);
    return action >= 0 && invoke (action);
}

std::vector<CommandTable::Row> CommandTable::rows() const
{
    std::vector<Row> out;
    for (const int action : order)
    {
        Row row;
        row.action = action;
        row.id = registry.idOf (action);
        // An action without a registry entry still gets its row, with label and category left
        // empty.
        if (const auto* entry = registry.find (action))
        {
            row.label = entry->label;
            row.category = entry->category;
        }
        out.push_back (row);
    }
    return out;
}
} // namespace glimmerkey::prefs
