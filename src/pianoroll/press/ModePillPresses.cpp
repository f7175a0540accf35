/*
 * Finds the pill under a press from the boxes in the layout and runs that pill's action. The snap
 * switches flip in the grid state and the pitch points in the preferences, and each of these marks
 * the layout stale; the other pills hand over to their own panel or menu. Cases that break out of
 * the switch end in a repaint, while those that open a menu at the pointer return before it.
 */
#include "pianoroll/press/ModePillPresses.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/GridDivisionMenu.h"
#include "pianoroll/press/HeaderControlPresses.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll
{
namespace
{
// The pill kinds the strip lays out (see ModePills.h).
constexpr int timeSnapPill = 1, pitchSnapPill = 2, scalePill = 3, pointsPill = 4, tuningPill = 5, gridPill = 6,
              pitchDivisionPill = 7;

/** The pill under the press, tried in the order the strip answers; 0 for none. */
int pillUnder (const RollLayout& layout, juce::Point<float> at)
{
    // The first hit wins, so a point inside both the grid and the scale box counts as the grid
    // pill. Kinds with an empty box are passed over.
    for (const int kind : { pitchDivisionPill, gridPill, tuningPill, scalePill, pointsPill, timeSnapPill, pitchSnapPill })
        if (const auto r = layout.boundsOf ("modePill", kind); ! r.isEmpty() && r.contains (at))
            return kind;
    return 0;
}

/** The strip the pills are drawn on: their boxes side by side, the gaps between them included. */
juce::Rectangle<float> stripBounds (const RollLayout& layout)
{
    juce::Rectangle<float> strip;
    // Relies on the kinds running from 1 to 7 without a gap. Boxes from x 10 to 60 and 66 to 120
    // give a strip from 10 to 120.
    for (int kind = timeSnapPill; kind <= pitchDivisionPill; ++kind)
        if (const auto r = layout.boundsOf ("modePill", kind); ! r.isEmpty())
            strip = strip.isEmpty() ? r : strip.getUnion (r);
    return strip;
}

void togglePitchPoints (const RollContext& context)
{
    auto* prefs = context.services.preferences;
    prefs->showPitchPoints = ! prefs->showPitchPoints;
    prefs->save();
    context.state.layoutStale = true; // the pill's text, and so the strip's widths, change
}
} // namespace

bool pressModePills (const RollContext& context, const RollPress& press)
{
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    const int kind = pillUnder (layout, at);
    // A press in a gap does nothing but is still taken. With no pill laid out the strip is empty,
    // so the press goes on.
    if (kind == 0)
        return stripBounds (layout).contains (at);

    auto& grid = context.state.grid;
    switch (kind)
    {
        case pitchDivisionPill:
        case tuningPill:
            tuningactions::openModal (context);
            break;
        case gridPill:
            gridDivisionMenu::open (context, at, 160);
            return true;
        case scalePill:
            if (auto* roll = context.hooks.rollComponent())
                scalehighlight::open (context, *roll);
            break;
        case pointsPill:
            togglePitchPoints (context);
            break;
        case timeSnapPill:
        case pitchSnapPill:
            // On macOS this is also true for a left click with Ctrl held.
            if (press.mods.isPopupMenu())
            {
                showSnappingMenuAt (context, at);
                return true;
            }
            if (kind == timeSnapPill)
                grid.timeSnap = ! grid.timeSnap;
            else
                grid.pitchSnap = ! grid.pitchSnap;
            context.state.layoutStale = true;
            break;
        default: break;
    }
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
