#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** The synth panel's pop-up menus and what their choices do. Items carry result codes: 1
    initialise, 2 reset the pads, 100-106 tuning presets, 120/121 nudges (patch menu); 100-199 add
    a route from source code - 100 (knob menu); 200-223 add a route to target code - 200 (source
    menu); 1000 + 10 r + a action a on route r; 9000 a note line. 0 is a dismissed menu. */
namespace SynthPanelMenus
{
juce::PopupMenu patchMenu (const instruments::BuiltInSynthControls& synth);
/** The route menu of a knob carrying `target`; -1 gives the one-line global-parameter menu. */
juce::PopupMenu knobMenu (const instruments::BuiltInSynthControls& synth, int target);
juce::PopupMenu sourceMenu (const instruments::BuiltInSynthControls& synth, int source);
/** Route `route`'s block on its own. */
juce::PopupMenu routeMenu (const instruments::BuiltInSynthControls& synth, int route);

/** The patch menu's choice; false when it did nothing. */
bool applyPatchChoice (instruments::BuiltInSynthControls& synth, int code);
/** A route menu's choice, with the menu's target and source (-1 for none); false when it did
    nothing (a dismissed menu, or a route that is gone since the menu opened). */
bool applyRouteChoice (instruments::BuiltInSynthControls& synth, int code, int target, int source);
/** The barebones sine patch: every sound setting back to its start, no routes. */
void initializePatch (instruments::BuiltInSynthControls& synth);
/** "  (-50%, bi, off)": a route's depth and flags as a menu shows them. */
juce::String routeLabelSuffix (double depth, bool bipolar, bool enabled);
} // namespace SynthPanelMenus
} // namespace glimmerkey::views
