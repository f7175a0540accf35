/*
 * Offers each press to a fixed list of named candidates until one takes it, and reports that one's
 * name. Folders bind handlers by name, but the list alone decides the order, so the sequence of
 * registration does not matter. Shared pointer and hold state is reset before any candidate runs,
 * and an open modal removes a stretch of the list.
 */
#include "pianoroll/press/RollPressRouter.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"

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
} // namespace

RollPressRouter::RollPressRouter() : entries (order)
{
}

bool RollPressRouter::bind (const char* name, Handler handler)
{
    return entries.bind (name, std::move (handler));
}

bool RollPressRouter::isBound (const char* name) const noexcept
{
    return entries.isBound (name);
}

const char* RollPressRouter::dispatch (const RollContext& context, const RollPress& press) const
{
    auto& state = context.state;
    // Prologue: every press starts with no drag distance and no pending hold.
    state.hover.lastPointer = press.point();
    state.hover.lastPointerValid = true;
    state.gesture.hold = {};

    // Read once before the loop, so a handler that opens or closes a modal does not change which
    // candidates this press skips.
    const bool modalOpen = context.registries.modals.anyOverlayOpen (state);
    if (modalOpen)
    {
        // Keys go to the roll after every press, and the timer animates what the press starts.
        state.hover.hoveredNoteId = -1;
        context.host.startRollTimer (idleTickMs);
    }
    bool skipping = false;
    for (const auto& e : entries.all())
    {
        // Skipping starts with "freeTransform" itself and ends at "inRollModals", which runs. With
        // a modal open, "paintProbe" and "scrub" are still tried but "quickBar" is not. Moving or
        // renaming either marker changes the range.
        if (modalOpen && std::strcmp (e.name, "freeTransform") == 0)
            skipping = true;
        if (skipping && std::strcmp (e.name, "inRollModals") == 0)
            skipping = false;
        // An unbound candidate holds an empty std::function, and calling that would throw.
        if (skipping || ! e.fn)
            continue;
        if (e.fn (context, press))
            return e.name;
    }
    return nullptr;
}

std::vector<const char*> RollPressRouter::names() const
{
    return entries.names();
}
} // namespace glimmerkey::pianoroll
