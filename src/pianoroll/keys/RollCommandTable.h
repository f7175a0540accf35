#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the roll does for each shortcut action. The keys themselves live in the one shortcut
    registry (the user rebinds them there); this table maps an action to its handler. Each folder
    adds the rows of the actions it serves from its registration. */
class RollCommandTable
{
public:
    /** True when the action did something (the key is then used up). */
    using Handler = std::function<bool (const RollContext&)>;

    void add (int action, Handler handler) { rows[action] = std::move (handler); }
    bool has (int action) const { return rows.count (action) != 0; }
    /** Runs the action's row; false without one. */
    bool perform (const RollContext& context, int action) const;

    /** A key the roll answers that is not a rebindable action: a letter with exactly these
        modifiers (of Ctrl, Shift and Alt). */
    void addFixedKey (juce::juce_wchar letter, juce::ModifierKeys modifiers, Handler handler);
    /** Runs the row of a fixed key; false without one. The letter is read from the key code,
        upper-cased (with Ctrl held, JUCE on Linux reports the text character as a control code
        and the key code as the shifted key symbol). */
    bool performFixedKey (const RollContext& context, const juce::KeyPress& key) const;
    /** A key pressed on the roll: a fixed key's row, else the action the user's shortcuts bind to
        the typed character (never with Alt held). False when nothing took it. */
    bool performKeyPress (const RollContext& context, const juce::KeyPress& key) const;

private:
    struct FixedKey
    {
        juce::juce_wchar letter;
        int modifiers;
        Handler handler;
    };
    std::map<int, Handler> rows;
    std::vector<FixedKey> fixedKeys;
};

/** The rows of the roll's core: the tool keys, reveal and the runner's Ctrl+Shift+R. */
void registerCoreCommands (RollCommandTable& table);
} // namespace glimmerkey::pianoroll
