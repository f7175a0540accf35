/*
 * Builds the header's help line through a chain of early returns, so the order of the blocks is
 * their priority and moving one changes which text wins. The line is composed anew on each call
 * from the toast, the tool and hover state, the shortcuts and the preferences. The call has side
 * effects: it can start the roll timer and clear a stored key message. When no earlier block
 * returns, the switch composes the current tool's summary.
 */
#include "pianoroll/tips/ToolHint.h"

#include "pianoroll/core/KeyMessage.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollToast.h"
#include "pianoroll/keys/StampAuditionKey.h"
#include "pianoroll/stamps/ChordFamilies.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll
{
namespace
{
using prefs::ShortcutAction;

bool midiInputHeld (const processor::WindowFacingFeeds& p)
{
    return p.heldInputKeys().any();
}
} // namespace

ToolHintLine toolHint (const RollContext& context)
{
    auto& state = context.state;
    const auto& keys = *context.services.shortcuts;
    const auto& prefs = *context.services.preferences;

    if (context.toast.isPending())
    {
        context.host.startRollTimer (idleTickMs); // keeps the timer awake until the toast expires
        // A toast can be pending and still have no text at this moment; the rules below then get
        // their turn.
        const auto text = context.toast.current (context.nowMs());
        if (text.isNotEmpty())
            return { text, -1 };
    }

    const auto K = [&keys] (ShortcutAction a) { return keys.keyLetter (prefs::asInt (a)); };
    const int holdErase = prefs::asInt (ShortcutAction::holdErase);

    if (state.tool.holdErase)
    {
        const auto e = K (ShortcutAction::holdErase);
        const juce::String t = prefs.holdEraseHover ? "Hover: Erase  |  Drag: Erase" : "Click: Delete note  |  Drag: Erase";
        return { "Eraser (" + e + " held)  |  " + t + "  |  Release " + e + ": Back to tool", -1 };
    }
    if (state.hover.controlHint.isNotEmpty())
        return { state.hover.controlHint, -1 };
    // Before the help of what lies under the pointer: the grid always has some, and the
    // message answers the key just pressed there.
    if (auto& message = context.registries.folderStates.get<KeyMessage>(); message.text.isNotEmpty())
    {
        // The message carries the tool it belongs to. Because a mismatch clears the text instead
        // of just skipping it, going back to the first tool does not bring the message up again.
        if (message.tool == state.tool.tool)
            return { message.text, -1 };
        message.text.clear(); // the tool changed: the message has done its job
    }
    if (state.hover.hoverHelp.isNotEmpty())
        return { state.hover.hoverHelp, -1 };
    if (state.hover.gestureHint.isNotEmpty())
    {
        // Point and Brush keep their own icon; with any other tool, Cut for instance, a gesture
        // hint appears beside the pencil icon.
        const int tool = state.tool.tool;
        return { state.hover.gestureHint, tool == toolPoint ? toolPoint : (tool == toolBrush ? toolBrush : toolPencil) };
    }
    const auto* feeds = processor::feedsFacet (context.services.processor);
    // The feeds facet is read only after the MIDI facet proved non-null, so this relies on a
    // processor that offers one offering the other as well.
    if (auto* p = processor::midiFacet (context.services.processor); p != nullptr && midiInputHeld (*feeds))
    {
        // Playback mode 1 is tested first, so its reminder appears whether or not recording is on.
        // In the other modes, held input while already recording gives no reminder and falls
        // through to the tool summary.
        if (state.tool.playbackMode == 1)
            return { "MIDI in - TRIGGER mode: notes launch cues. Switch to AUTO to play and record them.", -1 };
        if (! p->midiRecording())
            return { "MIDI in - press the transport RECORD dot to capture what you play.", -1 };
    }

    // Carries its own leading separator, so it can be appended blindly; with no key bound to the
    // held eraser it is empty and the summary simply ends earlier.
    const juce::String H = keys.hasKey (holdErase) ? "  |  Hold " + K (ShortcutAction::holdErase) + "+Drag: Erase" : juce::String();
    const auto M = prefs::ShortcutRegistry::modifierName (keys.modifierBinding (prefs::ShortcutRegistry::highlightSelect));

    switch (state.tool.tool)
    {
        case toolPencil:
            return { "(" + K (ShortcutAction::toolPencil) + ") Pencil  |  LClick: Draw  |  Shift+Drag: Set length  |  Shift+Click: Place pts  |  "
                         + (prefs.rightClickMode == 1 ? "RClick: Erase" : "RDrag: Erase") + "  |  " + M
                         + "+RDrag: Select pts  |  Esc: Stop all notes" + H,
                     toolPencil };
        case toolPoint:
            return { "(" + K (ShortcutAction::toolPoint) + ") Point  |  DblClick: Add pt  |  Shift: XY snap  |  Drag: Highlight  |  Ctrl+RDrag: Select pts  |  "
                         + (prefs.rightClickPointsMode == 1 ? "RClick: Delete pt  |  Hold RClick: Menu" : "RClick: Menu") + H,
                     toolPoint };
        case toolSelect:
            return { "(" + K (ShortcutAction::toolSelect) + ") Select  |  Drag: Select  |  Shift: Add  |  Ctrl+A: All  |  Del: Delete" + H, toolSelect };
        case toolCut:
            return { "(" + K (ShortcutAction::toolCut) + ") Cut  |  Drag: Slice  |  Alt: Free  |  Ctrl: delete after  |  Shift: delete before", toolCut };
        case toolBrush:
            return { "(" + K (ShortcutAction::toolBrush) + ") Brush  |  Click+Drag: Paint pitch curve  |  +RClick: Lock to note  |  Ctrl+Q: Simplify", toolBrush };
        case toolStamp:
        {
            // The key shown follows the preference, while Space is part of the fixed text.
            const auto a = stampAuditionKeyText (stampAuditionKeyPress (prefs.stampAuditionKey));
            auto text = "(" + K (ShortcutAction::toolStamp) + ") Stamp  |  Click: Place  |  " + a
                        + " / Hold Space: Preview active chord  |  Scroll: Type [" + chordFamilyName (stampStateOf (context).chordFamily)
                        + " > " + stampStateOf (context).chordName + "]  |  Shift: Inv  |  RClick: Erase";
            return { text, toolStamp };
        }
        case toolPerform:
        {
            const auto& take = state.gesture.perform;
            if (! take.recording)
            {
                // Indexed by the take's lane, so the order of the entries matters: lane 0 adds
                // nothing and lane 2 adds the Slide text. The index is limited to 0 to 3, so a
                // lane of 7 would read the Pan entry and not past the array.
                static const char* const lanes[] = { "", "  |  Scroll: Pressure", "  |  Scroll: Slide", "  |  Scroll: Pan" };
                return { juce::String ("Perform  |  Press Play, then click+drag to record sliding pitch") + lanes[juce::jlimit (0, 3, take.lane)],
                         toolPerform };
            }
            juce::String text ("REC  |  Release to place note  |  +RClick: Lock to note  |  Esc: Cancel");
            // The value is limited to 0 to 1 and the percentage is cut, not rounded: 0.256 shows
            // as 25%.
            if (take.lane != 0)
                text << "  |  Wheel: " << (int) (juce::jlimit (0.0, 1.0, take.laneValue) * 100.0) << "%";
            return { text, toolPerform };
        }
        case toolCamera:
            return { "Camera  |  Click: Add pt  |  Drag: Move  |  RClick: Delete", toolCamera };
        // A tool number outside the cases gets the pencil icon and a fixed text, in which no
        // shortcut is looked up.
        default:
            return { "(V) Pencil  |  LClick: Draw  |  DblClick note: Pitch pt  |  Shift+Click: Place pts  |  Space: Play  |  Esc: Stop all notes", toolPencil };
    }
}
} // namespace glimmerkey::pianoroll
