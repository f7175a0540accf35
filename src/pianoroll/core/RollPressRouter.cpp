#include "pianoroll/core/RollPressRouter.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// The candidates in the order a press tries them. "focus", "hover", the three modal candidates
// and "noteGrid" are run by the router itself.
constexpr const char* pressOrder[] = {
    "paintProbe",     "scrub",           "focus",            "freeTransform",        "quickDetune",
    "holdErase",      "warpHint",        "selectionButtons", "repeatSpan",       "scanAudioModal",       "hover",
    "recordArm",      "gridGestures",    "lfoInPlace",       "transientReset",       "quickBar",
    "navigationBar",   "customChordMenu",  "helpOverlay",          "inRollModals",
    "pressedNote",    "exportAndDesign", "keyboardMidiChip", "scanCancel",           "scanPanel",
    "imageOverlay",   "noteDesign",      "shortcutsPanel",   "sideButtons",          "playbackModeBox",      "stripUnderGrid",
    "modePills",      "expressionLaneRanges", "expressionLanes", "middleButtonCurves", "middleButton",
    "ghostPaint",     "toolPills",       "noteGrid",         "rulerAndKeys",
};

// The note grid's slots, in order. The expression curve takes a plain Pencil press while a curve is
// shown; the rest are the entry checks and then the tools.
constexpr const char* gridOrder[] = {
    "expressionCurve", "entryChecks",  "selectionBoxHandles", "pointBoxHandles", "pitchLfoMenu",
    "pencilPointEnds", "pencilPreChecks", "smartCopies",      "lfoRangeRightPress", "rightPress",
    "highlight",       "brushPanel",   "camera",              "stamp",           "perform",
    "brushAndCut",     "lfoSpanPoint", "pointTool",           "pencilLfo",       "pencilCurve",
    "pencilNote",      "pencilEmptyGrid",
};

// What is drawn under the floating panels: a press on a panel skips these candidates (the grid's
// own slots too, but for those that hold a panel of their tool).
constexpr const char* pressUnderPanels[] = { "quickDetune", "holdErase",  "warpHint",    "selectionButtons",
                                        "repeatSpan",  "gridGestures", "lfoInPlace", "quickBar",
                                        "pressedNote", "middleButtonCurves", "middleButton", "ghostPaint" };
constexpr const char* panelGridSlots[] = { "brushPanel", "stamp", "perform" };

template <size_t n>
bool listed (const char* const (&names)[n], const char* name) noexcept
{
    for (const auto* listedName : names)
        if (std::strcmp (listedName, name) == 0)
            return true;
    return false;
}

constexpr const char* routerSteps[] = { "focus", "hover", "scanAudioModal", "inRollModals", "exportAndDesign", "noteGrid" };

bool sameName (const char* a, const char* b) noexcept { return std::strcmp (a, b) == 0; }

bool isRouterStep (const char* name) noexcept
{
    for (const auto* step : routerSteps)
        if (sameName (step, name))
            return true;
    return false;
}

/** Keys go to the roll after the press, and its timer runs to animate what the press starts. */
void focusRoll (const RollContext& context)
{
    context.host.grabRollFocus();
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

/** The shortcuts panel (the roll's help list and shortcut editor) shows and the press is on it. */
bool insideShortcutsPanel (const RollContext& context, const RollPress& press)
{
    return context.state.panels.helpShown && context.surface.layout().boundsOf ("helpPanel").contains (press.point());
}

/** The grid slots past the first two: entry checks, box handles (Pencil with the right button up)
    and the tools. */
bool isBoxHandleSlot (const char* name) noexcept
{
    return sameName (name, "selectionBoxHandles") || sameName (name, "pointBoxHandles");
}
} // namespace

void pressPrologue (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    state.hover.lastPointer = press.point();
    state.hover.lastPointerValid = true;
    context.hooks.clearModifierTip();
    state.gesture.maxDragDistance = 0.0f;
    ++state.gesture.pressCount;
    state.gesture.hold = {};
}

RollPressRouter::RollPressRouter() : entries ("press", pressOrder), gridSlots ("press", gridOrder)
{
}

bool RollPressRouter::bind (const char* name, Handler handler)
{
    if (isRouterStep (name))
        return knownOrReported (false, "press", name);
    if (entries.has (name))
        return entries.bind (name, std::move (handler));
    return gridSlots.bind (name, std::move (handler));
}

void RollPressRouter::adjustAfter (const char* after, Adjust adjust)
{
    if (! knownOrReported (entries.has (after), "press", after))
        return;
    adjustName = after;
    adjustment = std::move (adjust);
}

bool RollPressRouter::isBound (const char* name) const noexcept
{
    return entries.isBound (name) || gridSlots.isBound (name);
}

const char* RollPressRouter::dispatch (const RollContext& context, const RollPress& original) const
{
    RollPress press = original;
    auto& state = context.state;
    const auto& modals = context.registries.modals;
    gridTaker = nullptr;
    pressPrologue (context, press);
    for (const auto& step : prologueSteps)
        step (context, press);

    // Set by the focus step: the candidate the press goes on at (nullptr: every one in turn).
    const char* resumeAt = nullptr;
    bool onShortcutsPanel = false;
    bool onHelpCard = false;
    bool onPanel = false;

    for (const auto& e : entries.all())
    {
        if (resumeAt != nullptr)
        {
            if (! sameName (e.name, resumeAt))
                continue;
            resumeAt = nullptr;
        }

        if (sameName (e.name, "focus"))
        {
            // What is drawn over the roll takes the press before anything under it: an open card
            // or panel above the overlays (the Scan Audio card takes every press), then the
            // overlays in their order below.
            if (const char* candidate = modals.pressOverRoll (context, press))
            {
                focusRoll (context);
                state.hover.hoveredNoteId = -1;
                return candidate;
            }
            const bool overlay = modals.anyOverlayOpen (state);
            onShortcutsPanel = insideShortcutsPanel (context, press);
            const bool onCard = ! overlay && ! onShortcutsPanel && helpCardTest && helpCardTest (context, press.point());
            // A docked panel (states, audition) lying over the help card keeps its presses.
            const auto& layout = context.surface.layout();
            const auto at = press.point().toInt();
            const bool underDocked = layout.statesPanel.contains (at) || layout.auditionPanel.contains (at) || layout.linkPanel.contains (at);
            onHelpCard = onCard && ! underDocked;
            onPanel = ! overlay && this->onPanel (context, press.point());
            if (overlay || onShortcutsPanel || onHelpCard)
            {
                focusRoll (context);
                state.hover.hoveredNoteId = -1;
                resumeAt = overlay ? "inRollModals" : onShortcutsPanel ? "shortcutsPanel" : "helpOverlay";
            }
            continue;
        }
        if (sameName (e.name, "hover"))
        {
            const auto g = context.surface.geometry();
            state.hover.hoveredNoteId = press.y >= g.noteGridArea().getY() && ! onPanel
                                            ? hits::noteIdAt (context, press.x, press.y)
                                            : -1;
            focusRoll (context);
            continue;
        }
        if (onPanel && listed (pressUnderPanels, e.name))
            continue;
        if (sameName (e.name, "helpOverlay") && ! onHelpCard)
            continue; // the help card takes only presses on itself
        if ((sameName (e.name, "shortcutsPanel") && onShortcutsPanel) || sameName (e.name, "helpOverlay"))
        {
            // A press on the shortcuts panel or the help card never reaches what lies under it.
            if (e.fn)
                e.fn (context, press);
            return e.name;
        }
        if (sameName (e.name, "scanAudioModal") || sameName (e.name, "inRollModals") || sameName (e.name, "exportAndDesign"))
        {
            if (modals.press (e.name, context, press))
                return e.name;
            continue;
        }
        if (sameName (e.name, "noteGrid"))
        {
            if (pressNoteGrid (context, press, onPanel))
                return e.name;
            continue;
        }
        if (e.fn && e.fn (context, press))
            return e.name;
        if (adjustment && adjustName != nullptr && sameName (e.name, adjustName))
            adjustment (context, press);
    }
    return nullptr;
}

bool RollPressRouter::onPanel (const RollContext& context, juce::Point<float> at) const
{
    for (const auto& cover : covers)
        if (cover (context, at))
            return true;
    return false;
}

bool RollPressRouter::pressNoteGrid (const RollContext& context, const RollPress& press, bool onPanel) const
{
    const auto grid = context.surface.geometry().noteGridArea();
    if (press.x < grid.getX() || press.y < grid.getY())
        return false;

    // An edit a slot makes before the gesture that serves the press exists ends with that gesture.
    if (gridPressStarts)
        gridPressStarts (context);
    const struct GridPressEnd
    {
        const GridPressHook& ends;
        const RollContext& context;
        ~GridPressEnd()
        {
            if (ends)
                ends (context);
        }
    } gridPressEnd { gridPressEnds, context };

    const auto& slots = gridSlots.all();
    const auto tryOne = [&] (const NamedSteps<Handler>::Entry& slot) {
        if (slot.fn && slot.fn (context, press))
        {
            gridTaker = slot.name;
            return true;
        }
        return false;
    };
    // A double click is the double-click handler's.
    if (press.clicks >= 2)
        return true;

    // On a panel over the grid only the slots that hold a tool's panel look at the press.
    if (onPanel)
    {
        for (size_t i = 1; i < slots.size(); ++i)
            if (listed (panelGridSlots, slots[i].name) && tryOne (slots[i]))
                return true;
        return true;
    }

    const bool pencil = context.state.tool.tool == toolPencil;
    const bool otherButton = press.mods.isPopupMenu() || press.mods.isMiddleButtonDown();
    if (pencil && ! otherButton && press.mods.isLeftButtonDown() && context.state.tool.expressionLaneInEdit != 0)
    {
        tryOne (slots[0]); // the expression curve
        return true;
    }
    for (size_t i = 1; i < slots.size(); ++i)
    {
        // The point box's handles are the Point tool's too (its right-button menus come first).
        const bool boxTool = pencil || (sameName (slots[i].name, "pointBoxHandles") && context.state.tool.tool == toolPoint);
        if (isBoxHandleSlot (slots[i].name) && (! boxTool || press.mods.isPopupMenu()))
            continue;
        if (tryOne (slots[i]))
            return true;
    }
    return true;
}

std::vector<const char*> RollPressRouter::names() const
{
    return entries.names();
}

std::vector<const char*> RollPressRouter::gridSlotNames() const
{
    return gridSlots.names();
}
} // namespace glimmerkey::pianoroll
