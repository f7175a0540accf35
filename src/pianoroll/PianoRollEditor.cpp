#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/UiWakeUp.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "pianoroll/RollFolders.h"
#include "pianoroll/RollOpeningState.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollThemeLook.h"
#include "pianoroll/tips/ToolHint.h"
#include "pianoroll/press/PaintProbePress.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/NoteFlashRunner.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/RollFramePaint.h"
#include "pianoroll/paint/RunnerPass.h"
#include "pianoroll/paint/VoiceTracePainter.h"
#include "pianoroll/panels/CustomNoteSettings.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/sessions/SessionsRegistration.h"
#include "pianoroll/tips/ModifierTip.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/WindowFacingProcessor.h"

#include <cmath>

using namespace glimmerkey::pianoroll;

namespace
{
/** The docked navigation bar or the floating popup (empty when it is not shown): what a minimap
    picture that lands from its job repaints. */
juce::Rectangle<int> navigationArea (RollSurface& surface, const char* target)
{
    return surface.layout().boundsOf (target).getSmallestIntegerContainer();
}
} // namespace

PianoRollEditor::PianoRollEditor (glimmerkey::model::NoteSequence* sequence) : mainSequence (sequence)
{
    services = services.withDefaults();
    modelSync.setModel (sequence);
    modelSync.syncNotes();
    followPlayheadPicture (paintMemory, services.preferences->playheadImageFile);
    paintMemory.stacked.runWith (services.jobs, [this] { repaint(); });
    paintMemory.navigation.minimap.runWith (services.jobs, [this] { repaint (navigationArea (rollSurface, "navBar")); });
    paintMemory.navigation.popupMinimap.runWith (services.jobs, [this] { repaint (navigationArea (rollSurface, "navPopup")); });
    setWantsKeyboardFocus (true);
    setOpaque (true);
    registerRollFolders (tables);
    state.panels.modals = &tables.modals;
    registerSessions (sessions, hooks);
    lfoAnchors::bindHooks (rollContext, hooks);
    notemenu::bindHooks (rollContext, hooks);
    noteFlashes::bindHooks (rollContext, hooks);
    outOfMemoryFrame::warnOfRefusedWindowFrames (rollContext);
    visualizerPanels.registerCommands (tables.commands);
    rollSurface.setSources (&modelSync, services.preferences, services.shortcuts);
    hooks.resetRunner = [this] { forgetRunnerPlaces (paintMemory); playheadRepaintArea = {}; };
    hooks.describeWindowAt = [this] (juce::Point<int> at) { return describeComponentsAt (*this, at); };
    hooks.saveSketch = [this] { return onSave ? (onSave(), true) : false; };
    hooks.forwardSpaceToHost = [this] { return onForwardSpaceToHost ? onForwardSpaceToHost() : false; };
    hooks.hintStripMoved = [this] (juce::Rectangle<int> area) {
        if (onStatusArea)
            onStatusArea (area);
    };
    hooks.loopRange = [this] (bool off) { return std::exchange (loopMarkerGhosted, loopMarkerGhosted || off) ? std::pair (0.0, 0.0) : std::pair (loopStartBeat, loopEndEffective()); };
    hooks.openRowSettings = [this] (int row, float, float y) {
        customNoteSettings::open (rollContext, *this, rowSettingsDialog, row, y, spellNoteName (spelling.refresh (state.scale), row, 0));
    };
    loadOpeningState (state, *services.preferences);
    applyThemeGridLook (rollContext);
    setUiScale (services.preferences->uiScaleFactor()); // the header and the grid draw at the stored scale
    state.view.contentBeats = juce::jmax (1, timeline::songEndBeat (rollContext));
    rollcursors::showToolCursor (rollContext, surface().geometry().noteGridArea().getCentreY()); // before the first move
    host.startRollTimer (idleTickMs);
}

PianoRollEditor::~PianoRollEditor()
{
    gestures.cancel (rollContext);
    // No preview outlives the roll: every open session writes back what it saw, newest first.
    sessions.closeForRoll();
    playkeys::stopAllAuditions (rollContext);
    if (services.processor != nullptr)
        services.processor->clearPendingNotes();
    host.stopRollTimer();
    // Scan workers may still report: nothing they call may lead into this roll any more.
    scanLayers::unwatchScanLayers (rollContext);
    host.shutDown();
}

//==============================================================================
void PianoRollEditor::linkServices (const RollServices& given)
{
    services = given.withDefaults();
    paintMemory.stacked.runWith (services.jobs, [this] { repaint(); });
    paintMemory.navigation.minimap.runWith (services.jobs, [this] { repaint (navigationArea (rollSurface, "navBar")); });
    paintMemory.navigation.popupMinimap.runWith (services.jobs, [this] { repaint (navigationArea (rollSurface, "navPopup")); });
    rollSurface.setSources (&modelSync, services.preferences, services.shortcuts);
    rollSurface.setInsidePluginHost (services.processor != nullptr && ! services.processor->isStandalone());
    state.layoutStale = true; // the tool strip makes room for the host's "Space:" group
    // The processor keeps its scan layers while the window is closed: a roll opened over them
    // repaints when their pictures change, as it does for the layers it adds itself.
    scanLayers::watchScanLayers (rollContext);
    applyThemeGridLook (rollContext);
    repaint();
}

void PianoRollEditor::setUiScale (float scale)
{
    rollSurface.setUiScale (scale);
    updateHeaderMetrics();
    repaint();
}

//==============================================================================
void PianoRollEditor::setCurrentModel (glimmerkey::model::NoteSequence* model, double originBeat)
{
    playkeys::stopAllAuditions (rollContext);
    const double newOrigin = std::isfinite (originBeat) ? originBeat : 0.0;
    const bool originMoved = newOrigin != origin;
    origin = newOrigin;
    modelswitch::showModel (rollContext, foldUpkeep, model, originMoved);
}

void PianoRollEditor::syncModelSnapshot()
{
    try
    {
        if (modelswitch::syncSnapshot (rollContext, foldUpkeep))
            repaint();
    }
    catch (const std::bad_alloc&)
    {
        // The roll keeps its older copy (its version stays behind) and reads the notes again on
        // the next call; the sketch itself is not touched by a read.
        outOfMemory::warn (rollContext);
    }
}

void PianoRollEditor::timerTick()
{
    // A tick that runs out of memory is skipped as an input is refused: what it began is put back.
    outOfMemory::refusing (rollContext, [this] {
        tables.timerSteps.run (rollContext);
        return true;
    });
}

//==============================================================================

int PianoRollEditor::playheadMargin() const
{
    const auto& pic = paintMemory.playheadPicture;
    return playheadRepaintMargin (state.look.playheadThickness, rollSurface.uiScale(), pic.hasPicture() ? pic.aspect() : 0.0f,
                                  services.preferences->playheadImageSize, services.preferences->playheadImageAnchorX);
}

void PianoRollEditor::advancePlayheadPicture()
{
    auto& picture = paintMemory.playheadPicture;
    if (! picture.isAnimated())
        return;
    const auto now = rollContext.nowMs();
    glimmerkey::pianoroll::uiWakeUp::recordActivity (now); // keeps the timers awake while it moves
    if (! picture.advance ((double) now) || ! state.transport.playing.load())
        return;
    // The picture stands at the playhead's head, which is drawn only while playing.
    const float x = beatToX (state.transport.playheadBeat.load());
    const int margin = playheadMargin();
    if (std::isfinite (x))
        repaint (juce::Rectangle<int> ((int) std::floor (x) - margin, 0, 2 * margin + 1, getHeight()));
}

//==============================================================================
float PianoRollEditor::clampBeatScroll (double beats, double maximum) const
{
    return viewport::clampBeatScroll ((float) beats, maximum,
                                      viewport::beatScrollSlack (state.view, services.preferences->viewBeforeBarOne));
}

void PianoRollEditor::restoreView (float x, float y, float zx, float zy)
{
    viewport::restoreView (rollContext, x, y, zx, zy);
    repaint();
}

void PianoRollEditor::applyViewState (const glimmerkey::processor::state::ViewStateValues& mirror)
{
    tables.viewKeys.apply (rollContext, mirror);
    repaint();
}

void PianoRollEditor::setExpressionPanelOpen (bool open)
{
    state.panels.expression.open = open;
    state.panels.expression.progress = open ? 1.0f : 0.0f;
    state.layoutStale = true;
    repaint();
}

void PianoRollEditor::startVoiceTrace (int laneKind)
{
    state.voiceTrace.startTake (laneKind);
    repaint();
}

void PianoRollEditor::appendVoiceTrace (const std::vector<glimmerkey::pianoroll::VoiceTracePoint>& points)
{
    const auto firstNew = state.voiceTrace.points.size();
    // Only where the new segments land: a take repaints a few pixels a tick, not the whole roll.
    if (state.voiceTrace.append (points))
        repaint (voiceTraceArea (state, rollSurface.geometry(), firstNew));
}

void PianoRollEditor::setVoiceTraceVisible (bool visible)
{
    state.voiceTrace.setVisible (visible);
    repaint();
}

void PianoRollEditor::applyRecordedNoteLook (glimmerkey::model::NoteSequence& model, int noteId)
{
    if (glimmerkey::pianoroll::noteDesign::applyRecordedLook (rollContext, model, noteId))
        repaint();
}

//==============================================================================
PianoRollEditor::StatusLine PianoRollEditor::statusLine()
{
    const auto hint = toolHint (rollContext);
    return { hint.text, hint.icon };
}

void PianoRollEditor::showToast (const juce::String& text, int durationMs)
{
    rollContext.showToast (text, durationMs);
    host.startRollTimer (idleTickMs);
}

void PianoRollEditor::showWarning (const juce::String& title, const juce::String& detail)
{
    // Only the rows the notice it replaces and the new one cover: a file's load says its answer
    // as often as files are dropped, and the rest of the roll has not changed.
    const auto geometry = rollSurface.geometry();
    const auto before = warningBannerStrip (state, geometry);
    state.panels.warning.show (title, detail);
    if (state.overlays.fileDrag.over)
        repaint(); // the drop hint makes way for the notice
    else
        repaint (before.getUnion (warningBannerStrip (state, geometry)));
}

//==============================================================================
bool PianoRollEditor::handleKeyboardNote (const juce::KeyPress& key)
{
    if (! keyboardnotes::press (rollContext, key))
        return false;
    repaint();
    return true;
}

//==============================================================================
void PianoRollEditor::updateHeaderMetrics()
{
    state.header.update (rollSurface.uiScale(), state.panels.navBarVisible && ! state.panels.navFloating);
    state.layoutStale = true;
}

void PianoRollEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! host.isRollTimerRunning())
        host.startRollTimer (idleTickMs);
    outOfMemory::refusing (rollContext, [&] {
        tables.wheelSteps.dispatch (rollContext, RollWheel::from (e, wheel));
        return true;
    });
}

void PianoRollEditor::focusLost (FocusChangeType)
{
    // A key or drag whose release the roll will not see must not keep sounding.
    outOfMemory::refusing (rollContext, [&] {
        if (! isMouseButtonDown (true))
            gestures.cancel (rollContext);
        return true;
    });
    tables.commands.focusLost (rollContext); // each step refused on its own
}

void PianoRollEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // A modifier's tip asks which note is under the pointer, which may build the roll's time index
    // first: at the end of memory that is refused as any input is, not left to end the app.
    outOfMemory::refusing (rollContext, [&] {
        rollcursors::followModifiers (rollContext, modifiers);
        modifierTipKeysChanged (rollContext, modifiers);
        if (! state.hover.takeSnapBypassKeys (modifiers.isAltDown(), modifiers.isCtrlDown()))
            return true;
        state.layoutStale = true; // the pills change width, and their hit targets with them
        repaint();
        return true;
    });
}

void PianoRollEditor::paint (juce::Graphics& g)
{
    // Near the address-space limit the frame is refused before the renderer asks for memory it
    // could not refuse.
    if (! outOfMemoryFrame::roomLeftForAFrame())
    {
        outOfMemoryFrame::paintInstead (g, rollContext, *this);
        return;
    }
    try
    {
        // A repaint asked by another view between two ticks shows that view's edit at once.
        modelswitch::syncSnapshot (rollContext, foldUpkeep);
        paintRollFrame (g, rollContext, tables.paintPasses, paintReport, paintTimings);
    }
    catch (const std::bad_alloc&)
    {
        // What a frame builds (its caches, the roll's copy of the notes) is kept only once it is
        // whole, so a frame cut short leaves nothing half-made for the next one.
        outOfMemoryFrame::paintInstead (g, rollContext, *this);
        return;
    }
    // The runner rides the playhead: the follower repaints where it stands along with the strips.
    playheadRepaintArea = runnerRepaintArea (paintMemory).toFloat();
}

void PianoRollEditor::resized()
{
    for (auto* child : getChildren())
        childBoundsChanged (child);
    rollSurface.setSize (getWidth(), getHeight());
    viewport::placeFirstView (rollContext);
    if (onStatusArea)
        onStatusArea (hintStripArea());
}

void PianoRollEditor::visibilityChanged()
{
    if (isVisible())
        host.startRollTimer (state.transport.playing.load() ? playingTickMs : idleTickMs);
    else
        tables.commands.focusLost (rollContext);
}
