/*
 * Turns Alt with 1 to 4 into the lane in edit. One command covers the four keys; its handler
 * passes the key through laneOfKey to chooseLane, which refuses the -1 of an unmatched key and
 * otherwise stores the lane, shows its name and repaints.
 */
#include "pianoroll/lanes/GridLaneKeys.h"

#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"

namespace glimmerkey::pianoroll::gridlanekeys
{
int laneOfKey (const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();
    if (! mods.isAltDown() || mods.isCtrlDown() || mods.isShiftDown())
        return -1;
    switch (key.getKeyCode())
    {
        case '1': return 0;
        case '2': return 1;
        // Keys and lane numbers part ways here: Alt+3 is lane 3 and Alt+4 is lane 2.
        case '3': return 3;
        case '4': return 2;
        default: return -1;
    }
}

bool chooseLane (const RollContext& context, int lane)
{
    // The range test also guards the index into the names below.
    if (lane < 0 || lane > 3 || keyedits::heldByDrag (context))
        return false;
    // Ordered by lane number, not by key, so pressure comes before slide.
    static const char* const names[] = { "Pitch lane (bend curve)", "Pan (X) - CC10", "Pressure (Z) - Aftertouch",
                                         "Slide (Y) - CC74" };
    context.state.tool.expressionLaneInEdit = lane;
    context.showToast (names[lane], 1500);
    context.host.repaintRoll();
    return true;
}

void registerKeys (RollRegistries& r)
{
    using K = juce::KeyPress;
    const auto alt = juce::ModifierKeys::altModifier;
    r.commands.add ("expressionLaneInEdit", "Expression Lane in the Grid",
                    CommandKeys::exactly ({ K ('1', alt, 0), K ('2', alt, 0), K ('3', alt, 0), K ('4', alt, 0) }),
                    [] (const RollContext& c, const K& key) { return chooseLane (c, laneOfKey (key)); });
}
} // namespace glimmerkey::pianoroll::gridlanekeys
