#include "pianoroll/press/ToolPillPress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"

namespace glimmerkey::pianoroll
{
bool pressToolPill (const RollContext& context, const RollPress& press)
{
    const int tool = context.surface.layout().transport.buttonAt (press.x, press.y);
    if (tool < 0)
        return false;
    context.state.tool.tool = tool;
    context.state.layoutStale = true; // the mode pills hide with the Perform tool
    // The pointer shows the chosen tool at once, as a tool key does.
    rollcursors::showToolCursor (context, press.y);
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
