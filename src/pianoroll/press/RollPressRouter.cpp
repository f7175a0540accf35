#include "pianoroll/press/RollPressRouter.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// The candidates in the order a press tries them.
constexpr const char* order[] = {
    "paintProbe",      "scrub",           "freeTransform",   "quickDetune",      "holdErase",    "warpHint",
    "repeatSpan",      "scanAudioModal",  "hover",           "recordArm",        "gridGestures", "lfoInPlace",
    "quickBar",        "saveAsPattern",   "navigationBar",   "customChordMenu",  "helpOverlay",  "inRollModals",
    "pressedNote",     "exportAndDesign", "keyboardMidiChip", "scanCancel",      "scanPanel",    "imageOverlay",
    "noteDesign",      "shortcutsPanel",  "sideButtons",     "stripUnderGrid",   "expressionLanes", "middleButton",
    "toolPills",       "noteGrid",        "rulerAndKeys",
};

bool sameName (const char* a, const char* b) noexcept
{
    return std::strcmp (a, b) == 0;
}
} // namespace

RollPressRouter::RollPressRouter()
{
    for (const auto* name : order)
        entries.push_back ({ name, {} });
}

bool RollPressRouter::bind (const char* name, Handler handler)
{
    for (auto& e : entries)
        if (sameName (e.name, name))
        {
            e.handler = std::move (handler);
            return true;
        }
    return false;
}

bool RollPressRouter::isBound (const char* name) const noexcept
{
    for (const auto& e : entries)
        if (sameName (e.name, name))
            return static_cast<bool> (e.handler);
    return false;
}

const char* RollPressRouter::dispatch (const RollContext& context, const RollPress& press) const
{
    auto& state = context.state;
    // Prologue: every press starts with no drag distance and no pending hold.
    state.hover.lastPointer = press.point();
    state.hover.lastPointerValid = true;
    state.gesture.hold = {};

    const bool modalOpen = state.panels.modals.anyOpen();
    if (modalOpen)
    {
        // Keys go to the roll after every press, and the timer animates what the press starts.
        state.hover.hoveredNoteId = -1;
        context.host.startRollTimer (33);
    }
    bool skipping = false;
    for (const auto& e : entries)
    {
        if (modalOpen && sameName (e.name, "freeTransform"))
            skipping = true;
        if (skipping && sameName (e.name, "inRollModals"))
            skipping = false;
        if (skipping || ! e.handler)
            continue;
        if (e.handler (context, press))
            return e.name;
    }
    return nullptr;
}

std::vector<const char*> RollPressRouter::names() const
{
    std::vector<const char*> result;
    for (const auto& e : entries)
        result.push_back (e.name);
    return result;
}
} // namespace glimmerkey::pianoroll
