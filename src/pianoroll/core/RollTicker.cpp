/*
 * Runs the roll's timer work as named steps in a fixed order and sets how fast that timer ticks.
 * Binding puts a function in a named slot, so the order of registration does not affect the order
 * of running. A run merges the steps' busy reports into one flag, and a step can end the tick
 * early. The pace is set apart from the steps, through the host's timer.
 */
#include "pianoroll/core/RollTicker.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"

namespace glimmerkey::pianoroll
{
namespace
{
// The steps of one tick, in order. Names, not numbers, so a folder binds its step wherever the
// order puts it.
const char* const tickOrder[] = {
    "noteStrikes", "auditionGhost", "stateSwitchWatch", "stampTarget", "tuningMaster", "hoverTip", "modifierTipPoll", "toolKeyCap",
    "tempoWatch", "lfoDialogSync", "dialogStacking", "soloCount", "themedCursors", "expressionPanelSlide", "cursorRevert",
    "spectrogramMarkers", "dragFlag", "recordingWatch", "hostFollow", "modelHousekeeping",
    "hostTimeSignature", "recordArmRepaint", "lfoSpring", "pendingRebase", "groupUpkeep", "syncCcLanes",
    "bandHeight", "hintStripFollow", "imageOverlayAnimation", "syncModelSnapshot", "linkedPull", "instancePoll", "linkNoticeFade", "helpCardFade",
    "pulse", "pendingHandleHold", "holdMenu", "quickDeleteHold", "holdSelect", "segmentHold", "spaceHeldStamp", "stampChordAudition",
    "stampAuditionAtRoot", "stampAuditionAtHover", "selectionAudition", "heldKeys", "keyboardPanelKeys", "countIn", "perform", "midiInputKeys", "scanStatus",
    "scanExtractionWatch", "idleStop"
};
} // namespace

RollTicker::RollTicker() : steps ("tick", tickOrder)
{
}

bool RollTicker::bind (const char* name, Step step)
{
    return steps.bind (name, std::move (step));
}

bool RollTicker::isBound (const char* name) const noexcept
{
    return steps.isBound (name);
}

bool RollTicker::run (const RollContext& context) const
{
    bool busy = false;
    const auto& all = steps.all();
    for (const auto& entry : all)
    {
        if (entry.fn == nullptr)
            continue;
        // The last step decides whether the timer may stop: not when another step is busy.
        if (busy && &entry == &all.back())
            break;
        const auto result = entry.fn (context);
        // Recorded before endTick is looked at, so a step that ends the tick still counts as busy.
        busy = busy || result.busy;
        // Leaving here skips the last step too, so a tick cut short does not reach the decision to
        // stop the timer.
        if (result.endTick)
            break;
    }
    return busy;
}

std::vector<const char*> RollTicker::names() const
{
    return steps.names();
}
// When playback goes on and the timer is running, neither branch is taken, so repeated calls do
// not restart it. A timer that is already stopped when playback ends stays stopped.
void paceForPlayback (const RollContext& context, bool wasPlaying, bool playing)
{
    if (playing && (! wasPlaying || ! context.host.isRollTimerRunning()))
        context.host.startRollTimer (playingTickMs);
    else if (! playing && wasPlaying && context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}
} // namespace glimmerkey::pianoroll
