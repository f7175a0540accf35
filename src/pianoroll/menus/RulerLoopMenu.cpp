/*
 * Turns a point on the ruler into a menu of loop commands and carries out the chosen one. Opening
 * finds the bar under the pointer, words the items for that bar, and hands the same bar to the
 * callback, so the answer acts on the bar the menu named. Marker changes go through loopflags;
 * only the on/off switch writes the roll's state here.
 */
#include "pianoroll/menus/RulerLoopMenu.h"

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace rulerLoopMenu
{
namespace
{
// An inactive, empty or reversed selection gives false, as does one no longer than 1.0e-6.
bool hasRange (const RollContext& context) noexcept
{
    const auto& marks = context.state.marks;
    return marks.selectionActive && marks.selectionEnd > marks.selectionStart + 1.0e-6;
}
} // namespace

BarAt barAt (const RollContext& context, float x)
{
    BarAt bar;
    const double bpb = context.state.time.beatsPerBar();
    // A bar length that is zero, negative or not finite becomes 4.0, so the division below stays
    // valid.
    bar.length = std::isfinite (bpb) && bpb > 0.0 ? bpb : 4.0;
    const double beat = context.surface.geometry().xToBeat (x);
    // With 4 beats to a bar, beat 9.5 gives index 2, so start 8 and number 3. A negative or
    // non-finite beat counts as 0 and lands in bar 1.
    const double index = std::floor (juce::jmax (std::isfinite (beat) ? beat : 0.0, 0.0) / bar.length);
    bar.start = index * bar.length;
    // The cap keeps the double inside int range before the cast.
    bar.number = (int) juce::jmin (index + 1.0, 1.0e9);
    return bar;
}

juce::PopupMenu build (const RollContext& context, const BarAt& bar)
{
    const auto& marks = context.state.marks;
    juce::PopupMenu menu;
    if (hasRange (context))
        menu.addItem (loopSelection, "Set loop markers to the selection (" + juce::String (marks.selectionStart, 1) + " - "
                                         + juce::String (marks.selectionEnd, 1) + " b)");
    menu.addItem (loopBar, "Set loop markers on bar " + juce::String (bar.number));
    menu.addItem (loopBarToEnd, "Loop from bar " + juce::String (bar.number) + " to the end");
    menu.addSeparator();
    const bool shown = loopflags::visible (context);
    // When no markers are visible, this item and the next stay listed but disabled.
    menu.addItem (toggleLoop, context.state.time.loopMarkersGhosted ? "Enable loop" : "Disable loop", shown);
    menu.addItem (clearMarkers, "Clear loop markers", shown);
    return menu;
}

void apply (const RollContext& context, int id, const BarAt& bar)
{
    auto& time = context.state.time;
    switch (id)
    {
        case loopSelection:
            // The range as it is when the item is chosen.
            if (hasRange (context))
                loopflags::set (context, context.state.marks.selectionStart, context.state.marks.selectionEnd);
            break;
        case loopBar: loopflags::set (context, bar.start, bar.start + bar.length); break;
        case loopBarToEnd: loopflags::set (context, bar.start, loopflags::loopOrSongEnd (context)); break;
        case toggleLoop:
            // Only the flag flips; the marker positions stay for the next switch.
            time.loopMarkersGhosted = ! time.loopMarkersGhosted;
            context.host.repaintRoll();
            break;
        case clearMarkers: loopflags::clear (context); break;
        default: break;
    }
}

void open (const RollContext& context, float x, float y)
{
    const auto bar = barAt (context, x);
    auto menu = build (context, bar);
    auto options = juce::PopupMenu::Options();
    if (auto* roll = context.hooks.rollComponent())
        options = uikit::menuPlacement::besidePoint (menu, roll->localPointToGlobal (juce::Point<float> (x, y).roundToInt()), roll, 2);
    // The bar is captured by value because the answer can come after this function has returned.
    auto callback = menuCallbacks::forMenu (later::RollRef (context), { loopSelection, loopBar, loopBarToEnd, toggleLoop, clearMarkers },
                                            [bar] (const RollContext& c, int chosen) { apply (c, chosen, bar); });
    if (const auto& present = context.registries.folderStates.get<HeaderControlsState>().present)
        present (menu, options, std::move (callback));
    else if (context.host.isRollShowing()) // a menu needs the roll on screen to hang from
        menu.showMenuAsync (options, std::move (callback));
}
} // namespace rulerLoopMenu
} // namespace glimmerkey::pianoroll
