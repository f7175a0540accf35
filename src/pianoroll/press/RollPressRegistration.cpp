/*
 * Connects this folder's press handlers to named places in the roll's registries, and adds the
 * parts that are not plain bindings: a cover test for controls standing over the grid, an
 * adjustment tied to the tool pills, a hover handler and the menu for several notes. Handlers are
 * attached by string, so a name here has to match its registry's spelling exactly.
 */
#include "pianoroll/press/RollPressRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/press/GridEntryChecks.h"
#include "pianoroll/press/HeaderControlPresses.h"
#include "pianoroll/press/ModePillPresses.h"
#include "pianoroll/press/NavigationInput.h"
#include "pianoroll/press/PaintProbePress.h"
#include "pianoroll/press/PlaybackModeBox.h"
#include "pianoroll/press/PressedNoteBookkeeping.h"
#include "pianoroll/press/QuickBarPress.h"
#include "pianoroll/press/RulerAndKeysPress.h"
#include "pianoroll/press/RulerPress.h"
#include "pianoroll/press/StaleGestureReset.h"
#include "pianoroll/press/ToolPillPress.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
void registerPress (RollRegistries& r)
{
    auto& presses = r.presses;
    presses.bind ("paintProbe", pressPaintProbe);
    // The name is the registry's key and need not resemble the function: header controls answer to
    // "sideButtons".
    presses.bind ("sideButtons", pressHeaderControls);
    presses.bind ("modePills", pressModePills);
    // The mode pills and the Expression toggle stand over the grid's foot.
    presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        // The layout is fetched on each call, so the test follows the current bounds. The ids are
        // C strings, hence strcmp instead of comparing pointers.
        const auto& layout = context.surface.layout();
        for (const auto& target : layout.targets)
            if (std::strcmp (target.id, "modePill") == 0 && target.bounds.contains (at))
                return true;
        // The toggle's area counts only while the expression panel is closed.
        const auto& panel = context.state.panels.expression;
        return ! panel.open && panel.expressionTab.contains (at);
    });
    presses.bind ("toolPills", pressToolPill);
    presses.adjustAfter ("toolPills", redirectFlagPressToRuler);
    presses.bind ("rulerAndKeys", pressRulerAndKeys);
    presses.bind ("transientReset", resetStaleGesture);
    presses.bind ("quickBar", pressQuickBar);
    presses.bind ("navigationBar", navigationInput::press);
    // The same bar goes by "navigator" for hover and "navigationBar" for presses.
    r.hover.bindMove ("navigator", navigationInput::hover);
    presses.bind ("entryChecks", refusePressOutsidePlayableArea);
    // This handler returns false on every path: it only records state and lets the press go on.
    presses.bind ("pressedNote", rememberPrimaryNoteLength);
    playbackModeBox::registerPlaybackModeBox (r);

    // The menu a right press on a selection of several notes opens; its sections are filled by
    // the folders that run their commands.
    r.menus.declare ("multiNote", { "clipboard", "generators", "ghost", "pitch", "look", "unison", "transform" });
}
} // namespace glimmerkey::pianoroll
