#include "pianoroll/gestures/RollReleaseRouter.h"

#include "pianoroll/core/GroupUpkeep.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll
{
namespace
{
// The release's steps in the order they are tried.
// Steps left unbound, and why: the typed gestures (new note, note move and resize, selection move
// and stretch, rubber band, play-start and view drags, piano keys) commit and silence their own
// audition at "activeGesture", so "keyPreview", "auditionNote", "heldNoteOffs", "silenceAll",
// "newNoteDrag", "toolCursor", "selectionMove", "selectionStretch", "rubberBand", "viewDrag",
// "playStartDrag", "noteResizeEnd" and "noteMoveReset" wait only for presses that arm them without
// a gesture. Waiting for their presses or panels: the stamp, brush, perform and settings panel
// drags, "gradientStop", "preferenceDrags", "brushStroke" (and its commit), "cameraPointDrag", the
// lane steps ("velocityDrag" to "expressionHandle", "noteLaneDrags"), "ghostPaint", "erasePaint",
// "cutLine", "loopMarkerHover", "loopEndClick", "triggerCueDrag", "timeRange", "createNoteClick",
// and the pitch-curve and tuning steps ("addPitchPoint", "segmentClick", "handleClick",
// "lfoRangeDrags", "pointDragEnd", "pointEndDrag", "segmentHold"). "tuningSnapAfterMove" stays
// unbound for good: the pitch-point drag snaps its points inside its own transaction at
// "activeGesture", so the drag and the snap are one undo step.
constexpr const char* releaseOrder[] = {
    "entry",          "scrub",          "longPress",
    "armedSegment", // the segment a press armed is selected before the grid's gestures commit
    "activeGesture",  "holdErase",
    "sidePanel",      "designPanelDrag", "noteDesignDrags", "overlaySlider", "playheadSection", "auditionPreview",
    "scanAudioModal", "cameraModalSliders", "preferencesModal", "overlay",
    "scanRangeEdge",  "freeTransform",  "repeatSpan",      "quickDetune",     "scanOffset",
    "shortcutThumb",  "hoveredSegment", "navigationDrags", "traceStroke",     "linkMerge",
    "exportPopup",    "hoverMarks",     "lfoEnvelope",     "lfoPinMark",      "recordModal",
    "lfoDraw",        "lfoScale",       "expressionPanelHeight", "ccTimeRange", "expressionRange",
    "toolStrokes",
    // the tool strokes, auditions and lanes, in the order a release meets them
    "keyPreview", "auditionNote", "heldNoteOffs", "silenceAll", "stampPanelDrags", "brushPanelDrags",
    "stampStroke", "performNote", "performRecording", "performPanelSlider", "gradientStop", "preferenceDrags",
    "newNoteDrag", "toolCursor", "brushStroke", "cameraPointDrag", "velocityDrag", "ccHandle", "ccBend",
    "expressionBend", "ccPointDrags", "expressionPointDrag", "expressionMultiMove", "expressionHandle",
    "notesAndPoints",
    // the notes, points, menus and the loop range
    "selectionMove", "selectionStretch", "ghostPaint", "quickDeleteNote", "quickDeletePoint", "pointMenu",
    "noteMenu", "playStartDrag", "loopMarkerHover", "loopEndClick", "triggerCueDrag", "erasePaint", "cutLine",
    "addPitchPoint", "rubberBand", "viewDrag", "createNoteClick", "segmentClick", "timeRange", "handleClick",
    "lfoRangeDrags", "tuningSnapAfterMove", "noteResizeEnd", "noteLaneDrags", "pointDragEnd", "pointEndDrag",
    "noteMoveReset", "scanStripStop", "settingsDrags", "segmentHold",
};
} // namespace

RollReleaseRouter::RollReleaseRouter() : entries (releaseOrder)
{
}

const char* RollReleaseRouter::dispatch (const RollContext& context, const RollPress& release) const
{
    for (const auto& e : entries.all())
    {
        if (! e.fn)
            continue;
        switch (e.fn (context, release))
        {
            case ReleaseOutcome::goOn:
                break;
            case ReleaseOutcome::thenTail:
                releaseTail (context);
                return e.name;
            case ReleaseOutcome::done:
                return e.name;
        }
    }
    releaseTail (context);
    return nullptr;
}

void releaseTail (const RollContext& context)
{
    groupUpkeep::runAfterModelChange (context);
    sendHeldNoteOffs (context);
}

bool sendHeldNoteOffs (const RollContext& context)
{
    auto& held = context.state.audition.heldNotes;
    auto* processor = processor::midiFacet (context.services.processor);
    if (held.empty() || processor == nullptr)
        return false;
    for (const auto& note : held)
    {
        const int channel = juce::jlimit (1, 16, note.channel);
        processor->postEditorMidi (juce::MidiMessage::noteOff (channel, juce::jlimit (0, 127, note.key), (juce::uint8) 0));
        processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, 8192));
    }
    held.clear();
    return true;
}
} // namespace glimmerkey::pianoroll
