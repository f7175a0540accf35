/*
 * Passes a click to the roll and copies the resulting loop state onto the header button. The roll
 * owns that state, so the refresh can also run without a click.
 */
#include "editor/header/LoopClick.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"

namespace glimmerkey::editor
{
void LoopClick::run (EditorContext& ctx)
{
    ctx.views.roll.loopButtonClicked();
    refreshButton (ctx);
}

bool LoopClick::refreshButton (EditorContext& ctx)
{
    auto& roll = ctx.views.roll;
    auto& button = ctx.views.loopButton;
    const bool on = ! roll.loopMarkerGhosted;
    const bool offer = roll.rulerRangeCanLoop();
    const bool host = roll.hostLoop;
    const auto tip = roll.loopButtonTip();
    // The tooltip is compared as well, since its wording can change while the three flags stay the
    // same.
    if (on == button.loopOn && offer == button.selectionLoopAvailable && host == button.hostLoopInCharge && tip == button.getTooltip())
        return false;
    button.loopOn = on;
    button.selectionLoopAvailable = offer;
    button.hostLoopInCharge = host;
    button.setTooltip (tip);
    button.repaint();
    return true;
}
} // namespace glimmerkey::editor
