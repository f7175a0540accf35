#include "pianoroll/keys/KeysRegistration.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/FollowCamera.h"

#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/keys/ArrowKeys.h"
#include "pianoroll/keys/CoreCommands.h"
#include "pianoroll/keys/HoldErase.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/LauncherRows.h"
#include "pianoroll/keys/NoteKeys.h"
#include "pianoroll/keys/PlayKeys.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/keys/ScrubGesture.h"
#include "pianoroll/keys/StampKeyRows.h"
#include "pianoroll/panels/ExportPopup.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** With keyboard MIDI on, letters and digits play notes or do nothing: they never reach the
    shortcuts. Ctrl keeps the commands (Ctrl+S, Ctrl+Z ...). */
bool keyboardNotes (const RollContext& context, const juce::KeyPress& key)
{
    if (! context.state.audition.keyboardMidiOn || context.services.processor == nullptr
        || key.getModifiers().isCtrlDown())
        return false;
    if (keyboardnotes::press (context, key))
        return true;
    const auto c = key.getTextCharacter();
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool releaseKeyboardNotes (const RollContext& context, bool isKeyDown)
{
    return ! isKeyDown && ! context.state.audition.computerKeys.empty() && keyboardnotes::releaseLifted (context);
}

/** A key let go while another window had the focus sends the roll no key-up: the timer asks the
    keyboard's state while keys are held. */
TickResult pollHeldKeys (const RollContext& context)
{
    const auto& state = context.state;
    if (! state.audition.computerKeys.empty())
        keyboardnotes::releaseLifted (context);
    if (state.tool.holdErase)
        holderase::isKeyDown (context);
    return { ! state.audition.computerKeys.empty() || state.tool.holdErase, false };
}

void registerViewToggles (RollCommandTable& table)
{
    // Without a save of the window's, the Export popup opens on its Sketch tab, where the sketch
    // can be saved to a file.
    table.add ("save", "Save", CommandKeys::exactly ({ juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 0) }),
               [] (const RollContext& c, const juce::KeyPress&) {
                   if (! c.hooks.saveSketch())
                       exportpopup::open (c, 2);
                   return true;
               });
    // Shift+P decides before the Point tool's key (p) reaches it.
    table.add ("togglePitchPoints", "Show Pitch Points", CommandKeys::exactly ({ juce::KeyPress ('P', juce::ModifierKeys::shiftModifier, 0) }),
               [] (const RollContext& c, const juce::KeyPress&) {
                   auto& hidden = c.state.curveEdit.pitchPointsHidden;
                   hidden = ! hidden;
                   c.showToast (hidden ? "Pitch points hidden  |  Shift+P to show" : "Pitch points shown  |  Shift+P to hide", 2500);
                   return true;
               }, "toolPoint");
    // With the Perform tool, w (either case) picks what the wheel plays: none, pressure, slide, pan.
    // Before Reveal, whose key (w) is the same.
    table.add ("performScrollTarget", "Perform Scroll Target",
               CommandKeys::exactly ({ juce::KeyPress ('W', {}, 0), juce::KeyPress ('W', juce::ModifierKeys::shiftModifier, 0) }),
               [] (const RollContext& c, const juce::KeyPress&) {
                   if (c.state.tool.tool != toolPerform)
                       return false;
                   auto& take = c.state.gesture.perform;
                   take.lane = (take.lane + 1) % 4;
                   take.laneValue = 0.0;
                   c.host.repaintRoll();
                   return true;
               }, "toggleReveal");
    table.addAction ("cycleFollow", [] (const RollContext& c, const juce::KeyPress&) {
        auto& tool = c.state.tool;
        tool.followMode = followcamera::nextCycledMode (tool.followMode, c.registries.folderStates.get<CameraPathState>().points.size());
        if (tool.followMode == followcamera::off)
            tool.followedNoteId = -1;
        c.host.repaintRoll();
        return true;
    });
    table.addAction ("toggleHelp", [] (const RollContext& c, const juce::KeyPress&) {
        auto& shown = c.state.panels.helpShown;
        shown = ! shown;
        c.state.help.search.clear();
        c.state.help.scroll = 0.0f;
        c.state.layoutStale = true;
        c.host.repaintRoll();
        return true;
    });
}
} // namespace

void registerKeys (RollRegistries& r)
{
    auto& table = r.commands;
    // Escape ends a drag by putting back what it changed; an open modal takes every other key
    // before the roll's commands see it (an edit must never land under a modal).
    table.bindKeyRow ("activeGesture", cancelGestureOnEscape);
    table.bindKeyRow ("inRollModals", [&r] (const RollContext& c, const juce::KeyPress& key) { return r.modals.key (c, key); });
    table.bindKeyRow ("keyboardNotes", keyboardNotes);
    table.addKeyStateStep (releaseKeyboardNotes);
    r.timerSteps.bind ("heldKeys", pollHeldKeys);
    playkeys::registerPlayTimerSteps (r.timerSteps);

    registerCoreCommands (table);
    notekeys::registerNoteKeys (table);
    arrowkeys::registerArrowKeys (table);
    playkeys::registerPlayKeys (table);
    holderase::registerHoldErase (r);
    scrubgesture::registerScrub (r);
    registerViewToggles (table);
    registerLauncherRows (table);
    registerStampKeyRows (table);
    // The Delete row is the lanes folder's: the selected lane points first, then the notes.
}
} // namespace glimmerkey::pianoroll
