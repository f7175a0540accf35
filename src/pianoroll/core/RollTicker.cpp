#include "pianoroll/core/RollTicker.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// The steps of one tick, in order. Names, not numbers, so a folder binds its step wherever the
// order puts it.
const char* const tickOrder[] = {
    "noteStrikes", "auditionGhost", "stateSwitchWatch", "stampTarget", "tuningMaster", "hoverTip",
    "tempoWatch", "lfoDialogSync", "soloCount", "themedIcons", "expressionPanelSlide", "cursorRevert",
    "spectrogramMarkers", "dragFlag", "recordingWatch", "hostFollow", "modelHousekeeping", "beatsPerBar",
    "hostTimeSignature", "recordArmRepaint", "lfoSpring", "pendingRebase", "groupUpkeep", "syncCcLanes",
    "bandHeight", "visualisers", "syncModelSnapshot", "linkedPull", "instancePoll", "linkNoticeFade",
    "pulse", "pendingHandleHold", "holdMenu", "holdSelect", "spaceHeldStamp", "stampChordAudition",
    "stampAuditionAtRoot", "stampAuditionAtHover", "countIn", "perform", "midiInputKeys", "scanStatus",
    "idleStop"
};
} // namespace

RollTicker::RollTicker()
{
    for (const auto* name : tickOrder)
        steps.push_back ({ name, {} });
}

bool RollTicker::bind (const char* name, Step step)
{
    for (auto& entry : steps)
        if (std::strcmp (entry.name, name) == 0)
        {
            entry.step = std::move (step);
            return true;
        }
    return false;
}

bool RollTicker::isBound (const char* name) const noexcept
{
    for (const auto& entry : steps)
        if (std::strcmp (entry.name, name) == 0)
            return entry.step != nullptr;
    return false;
}

bool RollTicker::run (const RollContext& context) const
{
    bool busy = false;
    for (const auto& entry : steps)
    {
        if (entry.step == nullptr)
            continue;
        // The last step decides whether the timer may stop: not when another step is busy.
        if (busy && &entry == &steps.back())
            break;
        const auto result = entry.step (context);
        busy = busy || result.busy;
        if (result.endTick)
            break;
    }
    return busy;
}

std::vector<const char*> RollTicker::names() const
{
    std::vector<const char*> out;
    for (const auto& entry : steps)
        out.push_back (entry.name);
    return out;
}
} // namespace glimmerkey::pianoroll
