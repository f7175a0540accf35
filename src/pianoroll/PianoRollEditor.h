#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/FloatingDialogPlacement.h"
#include "pianoroll/core/FoldMaintenance.h"
#include "pianoroll/core/FoldReleaseWatcher.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollComponentHost.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollToast.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/panels/CustomNoteSettingsDialog.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/visualizers/RollVisualizers.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/ModelSwitch.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/gestures/RollWheelSteps.h"
#include "pianoroll/keys/PlayKeys.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/tips/HintStripCover.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}
namespace glimmerkey::processor::state
{
class ViewStateValues;
}
namespace glimmerkey::prefs
{
class PaintReport;
}

/** The piano roll: a thin component over the roll's state, surface (geometry and layout), note
    copy, timer steps and paint passes, which live in src/pianoroll's folders. The members here are
    the ones code outside the roll calls (the window, tests, benchmarks); each forwards to the part
    that does the work, and the parts reach each other through the RollContext.

    The window builds the roll with the processor's main sequence, then links the services
    (linkServices) and restores the saved view (applyViewState). Until linked, the roll uses the
    process-wide stores and the real clock, and every step that needs the processor is skipped. */
class PianoRollEditor : public juce::Component,
                        public juce::FileDragAndDropTarget
{
public:
    explicit PianoRollEditor (glimmerkey::model::NoteSequence* mainSequence);
    ~PianoRollEditor() override;

    /** Links what the roll uses outside itself; members left empty take the defaults. */
    void linkServices (const glimmerkey::pianoroll::RollServices& services);
    /** The window's UI scale (header rows and strokes follow it). */
    void setUiScale (float scale);

    //==============================================================================
    // Callbacks the editor fills
    /** The rectangle (roll coordinates) the status bar should sit over; empty: nothing to show. */
    std::function<void (juce::Rectangle<int>)> onStatusArea;
    std::function<void()> onLayoutRequest;
    /** Play or stop the processor's own transport from a beat. */
    std::function<void (double beat)> onPlayStop;
    /** The stretch panel's apply: re-time the sketch from one tempo to another, optionally setting it. */
    std::function<void (double fromBpm, double toBpm, bool setTempo)> onStretchApply;
    /** Under a stand-alone wrapper: the editor's full-screen toggle and query. */
    std::function<void()> onToggleFullscreen;
    std::function<bool()> isFullscreen;
    /** Ctrl+S in the roll: the window's save (the export popup's handlers and a dropped sketch's
        opening are bound on the roll's folder states). */
    std::function<void()> onSave;
    /** Whether the window's own audition preview plays (the transport's preview). */
    std::function<bool()> isTransportPreviewing;
    /** Hands a Space key to the host's window; false when none took it. */
    std::function<bool()> onForwardSpaceToHost;
    /** The hosted instrument's editor is dropped from the synth view (and its floating window). */
    std::function<void()> onDropPluginEditor;

    //==============================================================================
    // The model the roll edits
    glimmerkey::model::NoteSequence* sequence() const noexcept { return mainSequence; }
    /** Shows another sequence (a playlist pattern) placed at `originBeat`, or the main one again. */
    void setCurrentModel (glimmerkey::model::NoteSequence* model, double originBeat);
    glimmerkey::model::NoteSequence* currentModel() const noexcept { return modelSync.model(); }
    double originBeat() const noexcept { return origin; }
    /** Ends every transient edit (gestures, hover, selection boxes) without touching the model. */
    void endTransientEdits() { glimmerkey::pianoroll::modelswitch::endTransientEdits (rollContext); }
    /** Takes the model's notes when its version moved (one compare when it did not). */
    void syncModelSnapshot();
    /** One tick of the roll's timer (what the timer runs; the bench calls it). */
    void timerTick();
    /** The earliest start and latest end of the selected notes still in the sequence. */
    bool selectionTimeRange (double& start, double& end) const { return glimmerkey::pianoroll::selectionTimeRange (state.selection, modelSync.notes(), start, end); }

    //==============================================================================
    // The roll's state and surface, for the window's tests and benchmarks
    glimmerkey::pianoroll::RollState state;
    const glimmerkey::pianoroll::RollContext& context() noexcept { return rollContext; }
    glimmerkey::pianoroll::RollSurface& surface() noexcept { return rollSurface; }
    const glimmerkey::pianoroll::RollNotes& notes() const noexcept { return modelSync.notes(); }
    /** Every table the roll's folders registered into. */
    glimmerkey::pianoroll::RollRegistries& registries() noexcept { return tables; }
    /** The row settings dialog a right press on the keys opened; null when none is open. */
    glimmerkey::pianoroll::CustomNoteSettingsDialog* rowSettings() const noexcept { return rowSettingsDialog.get(); }
    /** Every later paint lists its passes in `report` (null: stop). */
    void setPaintReport (glimmerkey::prefs::PaintReport* report) noexcept { paintReport = report; }
    /** While the performance trace is on, every paint times its sections and itself into
        `timings` (null: no timing, the only cost a pointer test). */
    void setPaintTimings (glimmerkey::pianoroll::RollPaintTimings* timings) noexcept { paintTimings = timings; }

    //==============================================================================
    // Loop and transport
    double& loopEndBeat = state.time.loopEnd;
    bool& loopEndManual = state.time.loopEndManual;
    bool& loopMarkerGhosted = state.time.loopMarkersGhosted;
    double& loopStartBeat = state.time.loopStart;
    double loopWrapStart = 0.0, loopCount = 0.0;
    double& storedPlaybackEnd = state.time.storedPlaybackEnd;
    bool cycleOn = false;
    double cycleStart = 0.0, cycleEnd = 0.0;
    bool& hostLoop = state.time.hostLoop;
    double loopEndEffective() const { return loopEndBeat > 0.0 ? loopEndBeat : lastBarEndBeat(); }
    double lastBarEndBeat() const { return glimmerkey::pianoroll::loopflags::lastBarEnd (state.time, modelSync.notes(), origin); }
    double playbackEndBeat() const { return glimmerkey::pianoroll::loopflags::playbackEnd (state.time, modelSync.notes()); }
    /** The header's Loop button: its tooltip and its click (the roll's loop rules, LoopFlags). */
    juce::String loopButtonTip() const { return glimmerkey::pianoroll::loopflags::buttonTip (rollContext); }
    void loopButtonClicked() { glimmerkey::pianoroll::loopflags::buttonClicked (rollContext); }
    /** A ruler range the Loop button would loop (it differs from the loop, or looping is off). */
    bool rulerRangeCanLoop() const noexcept { return glimmerkey::pianoroll::loopflags::rulerRangeCanLoop (state); }
    void setLoopMarkers (double start, double end) { glimmerkey::pianoroll::loopflags::set (rollContext, start, end); }
    /** Starts or stops the processor's own playback from the play-head marker. */
    void togglePlayback() { glimmerkey::pianoroll::playkeys::togglePlayback (rollContext, onPlayStop); }
    /** Space while it drives the host: true when the roll took it for a count-in (or cancelled
        one); the key then reaches the host after the clicks (onForwardSpaceToHost). */
    bool countInForHostSpace() { return glimmerkey::pianoroll::playkeys::countInForHost (rollContext); }
    void setOutputEnabledFlag (const std::atomic<bool>* flag) noexcept { outputEnabled = flag; }

    //==============================================================================
    // Play head
    std::atomic<double>& playheadBeat = state.transport.playheadBeat;
    void setPlayheadBeat (double beat) noexcept { playheadBeat.store (beat); }
    /** Mirrors the transport; the timer runs at 16 ms while playing, 33 ms otherwise. */
    void setPlaying (bool shouldPlay) { glimmerkey::pianoroll::paceForPlayback (rollContext, state.transport.playing.exchange (shouldPlay), shouldPlay); }
    double& playheadMarkerBeat = state.tool.markerBeat;
    juce::Rectangle<float> playheadRepaintArea;
    int playheadMargin() const;
    float beatToX (double beat) const { return rollSurface.geometry().beatToX (beat); }
    /** The navigation bar's marker for a beat; empty without a bar. */
    juce::Rectangle<int> navBarMarkerBounds (double beat) const { return glimmerkey::pianoroll::timeline::navBarMarkerBounds (rollContext, beat); }
    /** The docked navigation's corner icon, which turns while playing; empty without the bar. */
    juce::Rectangle<int> navCornerBounds() { return rollSurface.layout().boundsOf ("navCorner").getSmallestIntegerContainer(); }

    //==============================================================================
    // View (scroll in beats and rows, zoom factors), follow and reveal
    float& scrollX = state.view.scrollX;
    float& scrollY = state.view.scrollY;
    float& zoomX = state.view.zoomX;
    float& zoomY = state.view.zoomY;
    int& followMode = state.tool.followMode;
    bool& revealOn = state.tool.reveal;
    bool& triggerPattern = state.tool.triggerPattern;
    float clampBeatScroll (double beats, double maximum) const;
    /** The timeline's length by the end-of-content rule (raises the remembered length). */
    int songEndBeat() { return glimmerkey::pianoroll::timeline::songEndBeat (rollContext); }
    /** The last beat the view may scroll to. */
    float scrollEndBeat() { return glimmerkey::pianoroll::timeline::scrollEndBeat (rollContext); }
    /** Steps the view by beats within the scroll extent; nothing while following playback. */
    void scrollByBeats (float delta) { glimmerkey::pianoroll::viewport::scrollByBeats (rollContext, delta); }
    /** Steps the view by tenths of the visible rows (positive: lower pitches). */
    void scrollRowsBy (float amount) { glimmerkey::pianoroll::viewport::scrollRowsBy (rollContext, amount); }
    /** Takes a saved view; any values are accepted and clamped (not finite: the default). */
    void restoreView (float scrollX, float scrollY, float zoomX, float zoomY);
    /** Copies the roll's saved values from, and back into, the processor's view state. */
    void applyViewState (const glimmerkey::processor::state::ViewStateValues& mirror);
    void storeViewState (glimmerkey::processor::state::ViewStateValues& mirror) const { tables.viewKeys.store (rollContext, mirror); }
    void setExpressionPanelOpen (bool open);
    const glimmerkey::pianoroll::PlayheadPicture& playheadPicture() const noexcept { return paintMemory.playheadPicture; }
    /** Moves an animated playhead picture on (the window's timer calls it every tick). */
    void advancePlayheadPicture();

    //==============================================================================
    // Notices and status
    struct StatusLine
    {
        juce::String text;
        int icon = 0;
    };
    StatusLine statusLine();
    void showToast (const juce::String& text, int durationMs);
    void showWarning (const juce::String& title, const juce::String& detail);
    /** Work of the window outside the roll (its own keys, a step of its timer) that ran out of
        memory is refused as the roll's own input is: a gesture in progress is put back and the
        roll says why (outOfMemory::refuse). */
    void refuseForLackOfMemory() noexcept { glimmerkey::pianoroll::outOfMemory::refuse (rollContext); }
    /** Adds a spectrogram scan layer for a file (a scan render or a chosen file); false, with the
        roll's own warning where the layers are full, when it is refused. */
    bool addScanLayer (const glimmerkey::pianoroll::scanLayers::NewLayer& layer) { return glimmerkey::pianoroll::scanLayers::addScanLayer (rollContext, layer); }
    /** Takes an audio file the user chose or dropped towards a scan layer. Stand-in until the
        roll's Scan Audio confirmation (tempo and sections) is built: the file becomes a new layer
        from beat 0 at the sketch's tempo. */
    void openScanAudio (const juce::File& file) { glimmerkey::pianoroll::scanLayers::openScanAudio (rollContext, file); }
    /** The roll's own warnings the editor's timer raises. */
    void showPolyphonyWarning() { showWarning (glimmerkey::pianoroll::fixedwarnings::polyphony.title, glimmerkey::pianoroll::fixedwarnings::polyphony.detail); }
    void showStuckNotesWarning() { showWarning (glimmerkey::pianoroll::fixedwarnings::stuckNotes.title, glimmerkey::pianoroll::fixedwarnings::stuckNotes.detail); }
    juce::String currentToast() { return toast.current (rollContext.nowMs()); }
    juce::String currentWarningTitle() const { return state.panels.warning.title; }
    juce::String currentWarningDetail() const { return state.panels.warning.detail; }
    bool hasModalPanel() const noexcept { return tables.modals.anyOverlayOpen (state); }
    /** Where the window's hint strip sits over the roll (roll coordinates): the foot of the grid. */
    juce::Rectangle<int> hintStripArea() { return glimmerkey::pianoroll::hintstrip::area (rollSurface); }
    /** Whether a panel, card, modal or floating dialog of the roll lies under `strip` (roll
        coordinates): the hint strip then steps aside. */
    bool hintStripCovered (juce::Rectangle<int> strip) { return glimmerkey::pianoroll::hintstrip::covered (rollContext, *this, strip); }

    //==============================================================================
    // Visualizers: up to six oscilloscope panels over the roll
    glimmerkey::pianoroll::RollVisualizers& visualizers() noexcept { return visualizerPanels; }

    //==============================================================================
    /** Drops pending note flashes (the notes an edit made or changed flash briefly) at once. */
    void clearNoteFlashes() { hooks.clearNoteFlashes(); }

    //==============================================================================
    // Live voice trace: what the voice tracker hears while a voice take records
    /** The lane kind the expression panel shows while it is open; -1 when it is closed. */
    int expressionPanelLane() const noexcept { return state.panels.expression.open ? state.panels.expression.laneKind : -1; }
    /** A voice take starts: the old trace goes and its lane curve follows `laneKind` (-1: none). */
    void startVoiceTrace (int laneKind);
    /** Points the voice recording path produced since the last call, in time order. */
    void appendVoiceTrace (const std::vector<glimmerkey::pianoroll::VoiceTracePoint>& points);
    /** The voice panel's trace switch; switched off, the trace is emptied at once. */
    void setVoiceTraceVisible (bool visible);

    //==============================================================================
    // Recorded takes
    /** A recorded note was added to `model` (the main sequence or the armed pattern): it takes the
        roll's current note design and its row's colour. */
    void applyRecordedNoteLook (glimmerkey::model::NoteSequence& model, int noteId);
    /** One step of the roll's pitch grid in semitones: 1 on 12-TET, else 12 / N. */
    double pitchDivisionStep() const noexcept { return glimmerkey::pianoroll::PitchGrid (state.grid, state.scale).step(); }

    //==============================================================================
    // Computer-keyboard notes
    bool hasHeldKeyboardNotes() const noexcept { return ! state.audition.computerKeysHeld.empty(); }
    void releaseKeyboardNotes() { glimmerkey::pianoroll::keyboardnotes::releaseAll (rollContext); }
    /** Plays or releases the note of a computer key; false for a key that plays none. */
    bool handleKeyboardNote (const juce::KeyPress& key);
    /** A key's release may end a held key's edit of the whole selection: each step is refused on
        its own, as a press is, so one out of memory does not keep the next from its release. */
    bool keyStateChanged (bool isKeyDown) override { return tables.commands.keyStateChanged (rollContext, isKeyDown); }

    //==============================================================================
    /** A press, a drag step, a release, a move, an exit, a wheel step, a drop, a tick, a key or a
        modifier that runs out of memory is refused (outOfMemory); a frame that does paints a
        stand-in (outOfMemoryFrame). */
    void mouseDown (const juce::MouseEvent& e) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { tables.presses.dispatch (rollContext, glimmerkey::pianoroll::RollPress::from (e)); return true; });
    }
    void mouseDrag (const juce::MouseEvent& e) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] {
            glimmerkey::pianoroll::pointer::dragged (rollContext, glimmerkey::pianoroll::RollPress::from (e), (float) e.getDistanceFromDragStart());
            return true;
        });
    }
    /** The release steps, then a hover refresh (pointer::released). */
    void mouseUp (const juce::MouseEvent& e) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { glimmerkey::pianoroll::pointer::released (rollContext, glimmerkey::pianoroll::RollPress::from (e)); return true; });
    }
    /** The pointer's hover, exit and double-click go to the folders' slots (RollRegistries). */
    void mouseMove (const juce::MouseEvent& e) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { glimmerkey::pianoroll::pointer::moved (rollContext, glimmerkey::pianoroll::RollPress::from (e)); return true; });
    }
    void mouseExit (const juce::MouseEvent&) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { glimmerkey::pianoroll::pointer::exited (rollContext); return true; });
    }
    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { glimmerkey::pianoroll::pointer::doubleClicked (rollContext, glimmerkey::pianoroll::RollPress::from (e)); return true; });
    }
    /** Files dragged over the roll go to its drop targets (RollDropTargets). */
    bool isInterestedInFileDrag (const juce::StringArray& files) override { return tables.drops.isInterestedIn (rollContext, files); }
    /** A file dragged over the roll shows where it would land; a hover that runs out of memory is
        refused as a drop is. */
    void fileDragEnter (const juce::StringArray& f, int x, int y) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { tables.drops.hover (rollContext, f, (float) x, (float) y, true); return true; });
    }
    void fileDragMove (const juce::StringArray& f, int x, int y) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { tables.drops.hover (rollContext, f, (float) x, (float) y, false); return true; });
    }
    void fileDragExit (const juce::StringArray&) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { tables.drops.leave (rollContext); return true; });
    }
    void filesDropped (const juce::StringArray& f, int x, int y) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { tables.drops.drop (rollContext, f, (float) x, (float) y); return true; });
    }
    /** Scrolls or zooms the view, or scrolls the panel or tool under the pointer. */
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    /** A pinch zooms both axes about the pointer. */
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override
    {
        glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { glimmerkey::pianoroll::magnifyRoll (rollContext, (float) e.getPosition().x, (float) e.getPosition().y, scaleFactor); return true; });
    }
    void focusLost (FocusChangeType cause) override;
    /** Alt and Ctrl bypass time and pitch snapping while held: the mode pills show it at once. */
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    /** A key bound in the shortcut registry runs its command row. */
    bool keyPressed (const juce::KeyPress& key) override
    {
        return glimmerkey::pianoroll::outOfMemory::refusing (rollContext, [&] { return tables.commands.dispatch (rollContext, key); });
    }
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    // Edit-dialog sessions (a dialog's live preview, then Apply or Cancel)
    glimmerkey::pianoroll::RollSessions& editSessions() noexcept { return sessions; }
    /** Runs a change of a whole sequence from outside the roll (undo, redo) with the open
        sessions' previews stepped aside, so the history never records one. */
    void runBesideEditSessions (glimmerkey::model::NoteSequence& sequence, const std::function<void()>& change) { sessions.runBeside (sequence, change); }

private:
    void childBoundsChanged (juce::Component* child) override { dialogKeeper.keep (child, { getWidth(), getHeight() }, state.header.headerHeight, rollSurface.uiScale()); }
    void visibilityChanged() override;
    void updateHeaderMetrics();

    glimmerkey::model::NoteSequence* const mainSequence;
    double origin = 0.0;
    glimmerkey::pianoroll::RollServices services;
    glimmerkey::pianoroll::RollComponentHost host { *this, [this] { timerTick(); },
                                                    [this] (auto cursor) { return glimmerkey::pianoroll::rollcursors::forStandard (rollContext, cursor); } };
    glimmerkey::pianoroll::RollModelSync modelSync;
    glimmerkey::pianoroll::RollSurface rollSurface { state };
    glimmerkey::pianoroll::RollToast toast;
    glimmerkey::pianoroll::KeySpellingCache spelling;
    glimmerkey::pianoroll::RollHooks hooks;
    glimmerkey::pianoroll::RollGestureSlot gestures;
    glimmerkey::pianoroll::RollRegistries tables { rollSurface.layoutSteps() };
    glimmerkey::pianoroll::RollContext rollContext { state, modelSync, rollSurface, services, toast, host, spelling, hooks, gestures, tables };
    glimmerkey::pianoroll::FoldMaintenance foldUpkeep;
    glimmerkey::pianoroll::RollPaintMemory& paintMemory = tables.folderStates.get<glimmerkey::pianoroll::RollPaintMemory>();
    glimmerkey::prefs::PaintReport* paintReport = nullptr;
    glimmerkey::pianoroll::RollPaintTimings* paintTimings = nullptr;
    glimmerkey::pianoroll::FoldReleaseWatcher foldReleaseWatcher { *this, foldUpkeep, rollContext };
    glimmerkey::pianoroll::FloatingDialogKeeper dialogKeeper;
    glimmerkey::pianoroll::RollVisualizers visualizerPanels { rollContext, *this };
    // Dialogs last: they go first when the roll is destroyed, before the timers they may drive.
    std::unique_ptr<glimmerkey::pianoroll::CustomNoteSettingsDialog> rowSettingsDialog;
    glimmerkey::pianoroll::RollSessions sessions { rollContext, *this, [this] { syncModelSnapshot(); } };
    const std::atomic<bool>* outputEnabled = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollEditor)
};
