#include "pianoroll/keys/RollCommandTable.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
bool RollCommandTable::perform (const RollContext& context, int action) const
{
    const auto it = rows.find (action);
    return it != rows.end() && it->second && it->second (context);
}

void registerCoreCommands (RollCommandTable& table)
{
    using prefs::ShortcutAction;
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
}
} // namespace glimmerkey::pianoroll
