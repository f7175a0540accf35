#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
/** Operations of the roll's other folders that core steps call at fixed moments (re-fitting LFOs
    after a handle toggle, opening the note menu...). Each starts as a do-nothing; the folder that
    owns the operation fills it from its registration. */
struct RollHooks
{
    std::function<void (int noteId)> reanchorNoteLfos = [] (int) {};
    /** reanchorNoteLfos over many notes in one pass (a step that moved a whole selection). */
    std::function<void (const std::vector<int>& noteIds)> reanchorNotesLfos = [] (const std::vector<int>&) {};
    /** Opens the chop generator on the selection, over pitch points first..last of the single
        selected note when first >= 0 and below last, else over whole notes. */
    std::function<void (int firstPoint, int lastPoint)> chopSelection = [] (int, int) {};
    std::function<void (int laneId)> refitCcLaneLfos = [] (int) {};
    std::function<void (int noteId)> reanchorNoteExpressionLfos = [] (int) {};
    std::function<void()> showNoteContextMenu = [] {};
    /** Opens the settings of a pitch row (its name and colour) beside the keys at a press. */
    std::function<void (int row, float x, float y)> openRowSettings = [] (int, float, float) {};
    std::function<bool (int noteId)> lfoDialogEditsNote = [] (int) { return false; };
    /** The modifier tip during a drag: rebuilt for the held Shift, Ctrl and Alt at the pointer, or hidden. */
    std::function<void (juce::ModifierKeys held, juce::Point<float> pointer)> updateModifierTip = [] (juce::ModifierKeys, juce::Point<float>) {};
    std::function<void()> clearModifierTip = [] {};
    /** Forgets where the running figure was drawn (its progress), so it starts afresh. */
    std::function<void()> resetRunner = [] {};
    /** Replaces the quick-detune voices after their count or spread changed. */
    std::function<void()> rebuildQuickDetune = [] {};
    /** Saves the sketch through the window's save; false when the window gave the roll none. */
    std::function<bool()> saveSketch = [] { return false; };
    /** The pitch under the pointer (Perform), NaN when unknown. */
    std::function<double()> pitchUnderPointer = [] { return std::numeric_limits<double>::quiet_NaN(); };
    /** The states panel: switch to a state, open its rename field, show the list again. */
    std::function<void (int stateId)> switchToSketchState = [] (int) {};
    std::function<void (int stateId)> openStateRename = [] (int) {};
    std::function<void()> refreshStatesPanel = [] {};
    /** Turns an extraction's notes into the preview the scan panel shows. */
    std::function<void()> buildExtractedNotes = [] {};
    /** Resolves the snap tuning again (RollGridState::snapTuning) when tuning snap is on but no
        usable tuning is held; the tuning's owner fills it. */
    std::function<void()> refreshSnapTuning = [] {};
    /** Puts text on the system clipboard (tests catch it here). */
    std::function<void (const juce::String&)> copyToClipboard = [] (const juce::String& text)
    { juce::SystemClipboard::copyTextToClipboard (text); };
    /** What the window shows at a point of the roll (the paint probe's second section). */
    std::function<juce::String (juce::Point<int>)> describeWindowAt = [] (juce::Point<int>) { return juce::String(); };
    /** Cancels every open edit-dialog session, its notes put back (the roll shows another model). */
    std::function<void()> cancelEditSessions = [] {};
    /** Runs a change of a whole sequence (undo, redo) with the open sessions' previews stepped
        aside, so the history never records one; they come back after. */
    std::function<void (model::NoteSequence& sequence, const std::function<void()>& change)> runBesideEditSessions =
        [] (model::NoteSequence&, const std::function<void()>& change) { if (change) change(); };
    /** The roll's component, for panels that become its children (null without one). */
    std::function<juce::Component*()> rollComponent = [] { return static_cast<juce::Component*> (nullptr); };
    /** Flashes notes about to go (the delete animation), drawn from copies so a removed note
        still fades out where it was. */
    std::function<void (const std::vector<int>& ids)> flashNotes = [] (const std::vector<int>&) {};
    /** Ends every running note flash at once (the delete animation switched off). */
    std::function<void()> clearNoteFlashes = [] {};
    /** The ruler's loop range (start, end) while the loop is on, (0, 0) while it is off; with
        `switchOff` the loop is switched off after reading it. */
    std::function<std::pair<double, double> (bool switchOff)> loopRange = [] (bool) { return std::pair { 0.0, 0.0 }; };
    /** Hands a Space key to the host's window (its transport); false when there is none. */
    std::function<bool()> forwardSpaceToHost = [] { return false; };
    /** The window's hint strip goes to `area` (roll coordinates): the grid's foot moved in a tick. */
    std::function<void (juce::Rectangle<int> area)> hintStripMoved = [] (juce::Rectangle<int>) {};
};
} // namespace glimmerkey::pianoroll
