/*
 * Offers pointer moves, double-clicks and dropped files to named handlers in fixed orders. For
 * moves, double-clicks and drops the first handler that returns true claims the event, and its
 * name is returned; null means nobody did. Leaving the roll, and hovering or leaving with a file
 * drag, instead reach every bound handler. Handlers are bound by name, so the lists at the top set
 * the priority, not the order of binding.
 */
#include "pianoroll/core/RollPointerRouters.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// The pointer's move, in the order its handlers claim it.
constexpr const char* hoverOrder[] = {
    "start",           "freeTransform",      "quickDetune",       "cameraPath",        "holdErase",        "tipDismissal",
    "cursorHold",      "shortcutsScrollbar", "helpCard", "scanAudioModal",    "mpeRecordModal",   "recordArmPanel",
    "contextHintReset", "setPitchPanel",     "scanPanel",         "navigator",        "expressionToggle",
    "keyboardGrip",    "playbackModeBox",    "lfoControls",        "selectionButtons",        "tuningSnapModal",   "saveStampDialog",   "mpeDefaultsAndStretch", "designPanel",
    "quickBar",        "exportPopup",        "playbackSettingsModal", "synthSwapCard", "header",
    "headerControls",  "preferencesModal",  "colourPicker",     "cameraModal",
    "linkPanelRows",   "stampChordPreview",  "loopFlag",          "repeatSpan",       "warpHint",         "rulerSound",       "rulerBand",
    "selectionBoxes",  "snapGuide",          "brushPanel",       "performTool",
    "toolHover",       "toolCursor",
};

// What is drawn under the floating panels: over a panel these leave the pointer to it.
constexpr const char* hoverUnderPanels[] = { "lfoControls", "selectionButtons", "quickBar", "repeatSpan", "warpHint", "selectionBoxes", "snapGuide" };

bool underPanel (const char* name) noexcept
{
    for (const auto* listed : hoverUnderPanels)
        if (std::strcmp (listed, name) == 0)
            return true;
    return false;
}

// What leaving the roll forgets, in order.
constexpr const char* exitOrder[] = { "erasePath", "repeatSpan", "hoverTip", "performRow", "snapGuide",
                                      "lfoHoverMarks", "quickBarSlides" };

// A double-click's claimants, in order.
constexpr const char* doubleClickOrder[] = {
    "longPress",     "holdErase",      "scanAudioModal", "overlays",     "activeLfoEnvelope", "helpPractice",
    "linkPanelName", "timelineStrip",  "outsideGrid",    "lfoDialog",    "segmentStraighten", "noteOrPoint",
};

// Dropped files' handlers, in order.
constexpr const char* dropOrder[] = { "sketchAndNoteFiles", "playheadPicture", "imageOverlay", "scanAudio", "notes" };
} // namespace

RollHoverRouter::RollHoverRouter() : moves ("move", hoverOrder), exits ("exit", exitOrder)
{
}

bool RollHoverRouter::bindMove (const char* name, Move handler)
{
    return moves.bind (name, std::move (handler));
}

bool RollHoverRouter::bindExit (const char* name, Exit handler)
{
    return exits.bind (name, std::move (handler));
}

// Earlier names win, so a handler placed before another can keep the move from it. Steps without a
// handler are passed over.
const char* RollHoverRouter::move (const RollContext& context, const RollPress& pointer) const
{
    // Under an open modal the pointer goes from the start straight to the modals' own steps: what
    // lies beneath (tools, panels, the keys) must not answer. The MPE record modal and the Set
    // Pitch panel keep the steps before them.
    bool underModal = false;
    // Asked once, before any handler runs, so the whole walk uses the same answer.
    const bool onPanel = context.registries.presses.onPanel (context, pointer.point());
    for (const auto& e : moves.all())
    {
        if (underModal)
        {
            // With a modal open, the steps from freeTransform to selectionButtons are skipped. The
            // walk resumes at tuningSnapModal and then offers the move to that step and those
            // after it, so the position of this name in the list matters.
            if (std::strcmp (e.name, "tuningSnapModal") != 0)
                continue;
            underModal = false;
        }
        if (onPanel && underPanel (e.name))
            continue;
        if (e.fn && e.fn (context, pointer))
            return e.name;
        // Checked after the start step has declined, so the state includes whatever that handler
        // changed. It applies even when nothing is bound to start; if start claims the move, the
        // walk has already ended.
        if (std::strcmp (e.name, "start") == 0)
        {
            const auto& state = context.state;
            underModal = isOverlayOpen (state) && ! isModalOpen (state, "recording") && ! isModalOpen (state, "setPitch");
        }
    }
    return nullptr;
}

// Nothing is claimed here: each bound handler runs, so one cannot keep another from forgetting its
// hover state.
void RollHoverRouter::exit (const RollContext& context) const
{
    for (const auto& e : exits.all())
        if (e.fn)
            e.fn (context);
}

RollDoubleClickRouter::RollDoubleClickRouter() : entries ("doubleClick", doubleClickOrder)
{
}

const char* RollDoubleClickRouter::dispatch (const RollContext& context, const RollPress& press) const
{
    for (const auto& e : entries.all())
        if (e.fn && e.fn (context, press))
            return e.name;
    return nullptr;
}

RollDropTargets::RollDropTargets() : entries ("drop", dropOrder)
{
}

bool RollDropTargets::isInterestedIn (const RollContext& context, const juce::StringArray& files) const
{
    // One acceptable file among several is enough. A target without an open test counts as open,
    // one without an accepts test is passed over, and relative paths are dropped first because
    // juce::File expects absolute ones.
    for (const auto& e : entries.all())
        if (e.fn && e.fn.target.accepts && (! e.fn.target.open || e.fn.target.open (context)))
            for (const auto& path : files)
                if (juce::File::isAbsolutePath (path) && e.fn.target.accepts (juce::File (path)))
                    return true;
    return false;
}

// Goes to each target with a hover handler without asking accepts or open, so a handler must
// itself judge whether the files concern it.
void RollDropTargets::hover (const RollContext& context, const juce::StringArray& files, float x, float y, bool entered) const
{
    for (const auto& e : entries.all())
        if (e.fn && e.fn.target.hover)
            e.fn.target.hover (context, files, x, y, entered);
}

void RollDropTargets::leave (const RollContext& context) const
{
    for (const auto& e : entries.all())
        if (e.fn && e.fn.target.leave)
            e.fn.target.leave (context);
}

const char* RollDropTargets::drop (const RollContext& context, const juce::StringArray& files, float x, float y) const
{
    // Whatever the drop then does, the preview of the drag goes first.
    leave (context);
    // Neither accepts nor open is asked again, so a target's drop must return false for files it
    // does not take; otherwise later targets never see them.
    for (const auto& e : entries.all())
        if (e.fn && e.fn.target.drop && e.fn.target.drop (context, files, x, y))
            return e.name;
    return nullptr;
}
} // namespace glimmerkey::pianoroll
