#pragma once

#include <functional>
#include <map>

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

private:
    std::map<int, Handler> rows;
};

/** The rows of the roll's core: the tool keys and reveal. */
void registerCoreCommands (RollCommandTable& table);
} // namespace glimmerkey::pianoroll
