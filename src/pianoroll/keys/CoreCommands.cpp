#include "pianoroll/keys/CoreCommands.h"

#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/keys/RunnerKey.h"
#include "pianoroll/paint/ToolKeyCap.h"

namespace glimmerkey::pianoroll
{
void registerCoreCommands (RollCommandTable& table)
{
    const auto selectTool = [] (int tool) {
        return [tool] (const RollContext& c, const juce::KeyPress& key) {
            if (tool == toolPencil && c.state.tool.tool != toolPencil)
                c.state.tool.toolBeforePencil = c.state.tool.tool;
            c.state.tool.tool = tool;
            c.state.layoutStale = true;
            toolkeycap::show (c, tool, key.getKeyCode());
            // The pointer shows the new tool at once, before it moves again.
            rollcursors::showToolCursor (c, c.state.hover.mouse.y);
            // So does the help under it: the last move worked it out for the old tool, and it
            // stayed until the pointer moved again, or until a move JUCE sends by itself when a
            // component moves under the pointer, which comes on some key presses and not on
            // others as the layout happens to change: the line said one tool's help or another's.
            if (c.state.hover.mouseInside && ! c.host.isMouseButtonDownOnRoll())
                pointer::moved (c, { c.state.hover.mouse.x, c.state.hover.mouse.y, c.host.currentModifiers().withoutMouseButtons(), 0 });
            c.host.repaintRoll();
            return true;
        };
    };
    table.addAction ("toolPoint", selectTool (toolPoint));
    table.addAction ("toolPencil", selectTool (toolPencil));
    table.addAction ("toolSelect", selectTool (toolSelect));
    table.addAction ("toolCut", selectTool (toolCut));
    table.addAction ("toolBrush", selectTool (toolBrush));
    table.addAction ("toolStamp", selectTool (toolStamp));
    table.addAction ("toolPerform", selectTool (toolPerform));
    table.addAction ("toggleReveal", [] (const RollContext& c, const juce::KeyPress&) {
        c.state.tool.reveal = ! c.state.tool.reveal;
        c.host.repaintRoll();
        return true;
    });
    table.add ("toggleRunner", "Runner",
               CommandKeys::exactly ({ juce::KeyPress ('R', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0) }),
               [] (const RollContext& c, const juce::KeyPress&) { return toggleRunner (c); });
}
} // namespace glimmerkey::pianoroll
