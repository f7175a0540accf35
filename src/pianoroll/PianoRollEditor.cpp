#include "pianoroll/PianoRollEditor.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/ChordReadouts.h"
#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/core/CoreTimerSteps.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollViewKeys.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/ScanLayerBookkeeping.h"
#include "pianoroll/core/ToolHint.h"
#include "pianoroll/gestures/AuditionBend.h"
#include "pianoroll/paint/PaintUpkeep.h"
#include "pianoroll/press/RollPressRegistration.h"
#include "pianoroll/paint/RollPaintLayout.h"
#include "pianoroll/paint/RollPaintRegistration.h"
#include "pianoroll/panels/CustomNoteSettings.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacingProcessor.h"

#include <cmath>

using namespace glimmerkey::pianoroll;

namespace
{
constexpr int idleIntervalMs = 33;
constexpr int playingIntervalMs = 16;
/** Room kept free at the right of the roll for the side buttons: dialogs stop before it. */
constexpr float sideButtonRoom = 52.0f;

bool isFloatingDialog (juce::Component& child)
{
    // The roll's dialogs mark themselves; panels docked in the roll are not moved.
    return child.getProperties().getWithDefault ("rollFloatingDialog", false);
}
} // namespace

PianoRollEditor::PianoRollEditor (glimmerkey::model::NoteSequence* sequence) : mainSequence (sequence)
{
    services = services.withDefaults();
    modelSync.setModel (sequence);
    modelSync.syncNotes();

    setWantsKeyboardFocus (true);
    addMouseListener (&foldReleaseWatcher, true);
    setOpaque (true);
    registerCoreTimerSteps (rollTicker);
    registerRollPresses (router);
    registerRollWheelSteps (wheelSteps);
    registerCoreCommands (commandTable);
    registerRollPaintPasses (passes, paintMemory);
    registerRollPaintLayout (rollSurface.layoutSteps());
    hooks.openRowSettings = [this] (int row, float, float y)
    {
        customNoteSettings::open (rollContext, *this, rowSettingsDialog, row, y,
                                  spellNoteName (spelling.refresh (state.scale), row, 0));
    };
    state.panels.quickBarCollapsed = services.preferences->quickBarCollapsed;
    state.panels.navBarVisible = services.preferences->navBarVisible;
    applyTheme();
    updateHeaderMetrics();
    state.view.contentBeats = juce::jmax (1, timeline::songEndBeat (rollContext));
    startTimer (idleIntervalMs);
}

PianoRollEditor::~PianoRollEditor()
{
    gestures.cancel (rollContext);
    releaseAllSoundingNotes();
    if (services.processor != nullptr)
        services.processor->clearPendingNotes();
    removeMouseListener (&foldReleaseWatcher);
    restoreQuantizeSnapshot();
    restoreGrooveSnapshot();
    stopTimer();
    // Scan workers may still report: nothing they call may lead into this roll any more.
    scanLayers::unwatchScanLayers (rollContext);
    alive.reset();
}

//==============================================================================
void PianoRollEditor::ModTipPoll::timerCallback()
{
    const bool cutDrag = roll.state.tool.tool == toolCut && roll.state.gesture.isDragging();
    if (! roll.isMouseOver (true) && ! cutDrag)
    {
        stopTimer();
        lastHeld = -1;
        roll.hooks.clearModifierTip();
        return;
    }
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    const int held = mods.getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                        | juce::ModifierKeys::altModifier);
    if (held != lastHeld)
    {
        lastHeld = held;
        roll.hooks.updateModifierTip (juce::ModifierKeys (held));
    }
}

void PianoRollEditor::FoldReleaseWatcher::mouseUp (const juce::MouseEvent&)
{
    if (roll.foldUpkeep.update (roll.rollContext))
        roll.repaint();
}

void PianoRollEditor::takeQuantizeSnapshot()
{
    if (auto* model = currentModel())
        state.snapshots.quantize = model->copyNotes();
}

void PianoRollEditor::takeGrooveSnapshot()
{
    if (auto* model = currentModel())
        state.snapshots.groove = model->copyNotes();
    state.groove.atDialogOpen = state.groove.current;
    state.groove.dialogOpen = true;
}

void PianoRollEditor::restoreQuantizeSnapshot()
{
    if (auto& held = state.snapshots.quantize)
    {
        if (auto* model = currentModel())
            model->replaceAllNotes (std::move (*held));
        held.reset();
    }
}

void PianoRollEditor::restoreGrooveSnapshot()
{
    if (auto& held = state.snapshots.groove)
    {
        if (auto* model = currentModel())
            model->replaceAllNotes (std::move (*held));
        held.reset();
    }
    if (state.groove.dialogOpen)
    {
        state.groove.current = state.groove.atDialogOpen;
        state.groove.dialogOpen = false;
    }
}

void PianoRollEditor::linkServices (const RollServices& given)
{
    services = given.withDefaults();
    rollSurface.setInsidePluginHost (services.processor != nullptr && ! services.processor->isStandalone());
    applyTheme();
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
    releaseAllSoundingNotes();
    endTransientEdits();
    // A pattern shares no ids with the sketch: the selection and hover go with the old notes.
    state.selection = {};
    origin = std::isfinite (originBeat) ? originBeat : 0.0;
    modelSync.setModel (model);
    modelSync.syncNotes();
    foldUpkeep.invalidate();
    state.view.contentBeats = juce::jmax (1, timeline::songEndBeat (rollContext));
    state.layoutStale = true;
    repaint();
}

void PianoRollEditor::endTransientEdits()
{
    gestures.cancel (rollContext);
    auto& g = state.gesture;
    g.noteDragActive = g.noteEndDragActive = g.pointDragArmed = false;
    g.hold.cancel();
    g.holdMenu = {};
    g.holdSelect = {};
    state.hover.hoveredNoteId = -1;
    state.layoutStale = true;
}

void PianoRollEditor::syncModelSnapshot()
{
    const bool notesMoved = modelSync.syncNotes();
    const bool lanesMoved = modelSync.syncLanes();
    if (foldUpkeep.update (rollContext) || notesMoved || lanesMoved)
        repaint();
}

bool PianoRollEditor::selectionTimeRange (double& start, double& end) const
{
    bool found = false;
    double first = 0.0, last = 0.0;
    const auto consider = [&] (int id) {
        if (const auto* n = modelSync.notes().findById (id))
        {
            first = found ? std::min (first, n->startBeat) : n->startBeat;
            last = found ? std::max (last, n->startBeat + n->lengthBeats) : n->startBeat + n->lengthBeats;
            found = true;
        }
    };
    if (state.selection.primaryId >= 0)
        consider (state.selection.primaryId);
    for (int id : state.selection.notes)
        consider (id);
    if (found)
    {
        start = first;
        end = last;
    }
    return found;
}

//==============================================================================
double PianoRollEditor::lastBarEndBeat() const
{
    const double bar = state.time.beatsPerBar();
    const double end = timeline::contentEnd (modelSync.notes()) + origin;
    return modelSync.notes().empty() ? 4.0 * bar : juce::jmax (bar, std::ceil (end / bar - 1.0e-9) * bar);
}

double PianoRollEditor::loopEndEffective() const
{
    return loopEndBeat > 0.0 ? loopEndBeat : lastBarEndBeat();
}

double PianoRollEditor::playbackEndBeat() const
{
    if (loopMarkerGhosted)
        return 999999.0;
    return timeline::playbackEndBeat (state.time, modelSync.notes());
}

juce::String PianoRollEditor::loopButtonTip() const
{
    return loopMarkerGhosted ? "Loop: off" : "Loop: " + juce::String (loopStartBeat, 2) + " - " + juce::String (loopEndEffective(), 2);
}

void PianoRollEditor::togglePlayback()
{
    if (outputEnabled != nullptr && ! outputEnabled->load())
    {
        showWarning ("Output is disabled", "Click AUTO or TRIGGER to turn it back on");
        return;
    }
    if (onPlayStop)
        onPlayStop (playheadMarkerBeat);
}

void PianoRollEditor::setPlaying (bool shouldPlay)
{
    const bool was = state.transport.playing.exchange (shouldPlay);
    if (shouldPlay && (! was || ! isTimerRunning()))
        startTimer (playingIntervalMs);
    else if (! shouldPlay && was && isTimerRunning())
        startTimer (idleIntervalMs);
}

int PianoRollEditor::playheadMargin() const
{
    return playheadStripMargin (state.look.playheadThickness, rollSurface.uiScale());
}

float PianoRollEditor::beatToX (double beat) const
{
    return rollSurface.geometry().beatToX (beat);
}

juce::Rectangle<int> PianoRollEditor::navBarMarkerBounds (double beat) const
{
    const auto bar = rollSurface.geometry().noteGridArea();
    if (state.header.navStripHeight <= 0 || bar.getWidth() <= 0.0f || ! std::isfinite (beat))
        return {};
    const double span = juce::jmax (1.0, (double) state.view.contentBeats);
    const float x = bar.getX() + bar.getWidth() * (float) juce::jlimit (0.0, 1.0, beat / span);
    const float top = (float) state.header.toolbarHeight;
    return juce::Rectangle<float> (x - 1.5f, top, 3.0f, (float) state.header.navStripHeight).getSmallestIntegerContainer();
}

//==============================================================================
int PianoRollEditor::rowCount() const noexcept
{
    return rollSurface.folded().isActive() ? rollSurface.folded().size() : 128;
}

float PianoRollEditor::maxZoomX() const noexcept
{
    return viewport::maxZoomX (state.view);
}

float PianoRollEditor::beatScrollSlack() const
{
    return viewport::beatScrollSlack (state.view, services.preferences->viewBeforeBarOne);
}

float PianoRollEditor::clampBeatScroll (double beats, double maximum) const
{
    return viewport::clampBeatScroll ((float) beats, maximum, beatScrollSlack());
}

float PianoRollEditor::clampPitchScroll (float rows) const
{
    return rollSurface.geometry().clampRowScroll (rows);
}

int PianoRollEditor::songEndBeat()
{
    return timeline::songEndBeat (rollContext);
}

float PianoRollEditor::scrollEndBeat()
{
    return timeline::scrollEndBeat (rollContext);
}

void PianoRollEditor::scrollByBeats (float delta)
{
    viewport::scrollByBeats (rollContext, delta);
}

void PianoRollEditor::scrollRowsBy (float amount)
{
    viewport::scrollRowsBy (rollContext, amount);
}

int PianoRollEditor::auditionBendFor (int key) const
{
    return glimmerkey::pianoroll::auditionBendFor (rollContext, key);
}

void PianoRollEditor::zoomBeatsAt (float x, float factor)
{
    viewport::zoomBeatsAt (rollContext, x, factor);
    repaint();
}

void PianoRollEditor::zoomRowsAt (float y, float factor)
{
    viewport::zoomRowsAt (rollContext, y, factor);
    repaint();
}

void PianoRollEditor::restoreView (float x, float y, float zx, float zy)
{
    viewport::restoreView (rollContext, x, y, zx, zy);
    repaint();
}

void PianoRollEditor::applyViewState (const glimmerkey::processor::state::ViewStateMirror& mirror)
{
    viewkeys::apply (rollContext, mirror);
    repaint();
}

void PianoRollEditor::storeViewState (glimmerkey::processor::state::ViewStateMirror& mirror) const
{
    viewkeys::store (state, mirror);
}

void PianoRollEditor::applyTheme()
{
    auto& themes = *services.themes;
    const auto& theme = themes.currentTheme();
    const auto& prefs = *services.preferences;
    const float brightness = juce::Colour (theme.background).getBrightness();
    float opacity = brightness > 0.5f ? theme.gridOpacity : 0.25f;
    if (const auto it = prefs.themeGridOpacity.find (theme.name); it != prefs.themeGridOpacity.end())
        opacity = it->second;
    state.grid.gridOpacity = opacity;
    const auto tone = prefs.themeGridTone.find (theme.name);
    themes.setGridTone (tone != prefs.themeGridTone.end() ? tone->second : 0.0f);
    repaint();
}

void PianoRollEditor::setScaleHighlight (bool on, int root, int mode, bool flats)
{
    state.scale.highlight = on;
    state.scale.root = ((root % 12) + 12) % 12;
    state.scale.mode = juce::jlimit (0, 11, mode);
    state.scale.flats = flats;
    syncModelSnapshot();
    repaint();
}

void PianoRollEditor::setScaleFold (bool fold)
{
    state.scale.fold = fold;
    syncModelSnapshot();
    repaint();
}

void PianoRollEditor::setExpressionPanelOpen (bool open)
{
    state.panels.expression.open = open;
    state.panels.expression.progress = open ? 1.0f : 0.0f;
    state.layoutStale = true;
    repaint();
}

//==============================================================================
juce::String PianoRollEditor::chordReadout()
{
    const auto held = heldChordText (rollContext);
    return held.isNotEmpty() ? held : playheadChordText (rollContext);
}

PianoRollEditor::StatusLine PianoRollEditor::statusLine()
{
    const auto hint = toolHint (rollContext);
    return { hint.text, hint.icon };
}

void PianoRollEditor::showToast (const juce::String& text, int durationMs)
{
    rollContext.showToast (text, durationMs);
    startRollTimer (idleIntervalMs);
}

void PianoRollEditor::showWarning (const juce::String& title, const juce::String& detail)
{
    auto& notice = state.panels.warning;
    notice.title = title;
    notice.detail = detail;
    notice.visible = true;
    notice.alpha = 1.0f;
    repaint();
}

void PianoRollEditor::showPolyphonyWarning()
{
    showWarning ("Too many notes at once", "Some notes may be cut off by your synth's voice limit");
}

void PianoRollEditor::showStuckNotesWarning()
{
    showWarning ("Notes still sounding", "Press Stop twice to send all notes off");
}

bool PianoRollEditor::hasModalPanel() const noexcept
{
    return state.panels.modals.anyOpen();
}

//==============================================================================
bool PianoRollEditor::handleKeyboardNote (const juce::KeyPress& key)
{
    const int character = (int) juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    const int note = computerKeyToNote (character, 0, state.quick.keyboardOctave);
    if (note < 0)
        return false;
    auto& held = state.audition.computerKeysHeld;
    if (std::find (held.begin(), held.end(), note) != held.end())
        return true; // key repeat
    held.push_back (note);
    if (services.processor != nullptr)
        services.processor->postEditorMidi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    repaint();
    return true;
}

void PianoRollEditor::releaseKeyboardNotes()
{
    auto& held = state.audition.computerKeysHeld;
    if (services.processor != nullptr)
        for (int note : held)
            services.processor->postEditorMidi (juce::MidiMessage::noteOff (1, note));
    held.clear();
}

bool PianoRollEditor::keyStateChanged (bool isKeyDown)
{
    if (isKeyDown)
        return false;
    // A released key ends its note; the others keep sounding.
    auto& held = state.audition.computerKeysHeld;
    for (auto it = held.begin(); it != held.end();)
    {
        bool down = false;
        for (int c = 32; c < 127 && ! down; ++c)
            if (computerKeyToNote (c, 0, state.quick.keyboardOctave) == *it)
                down = juce::KeyPress::isKeyCurrentlyDown (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c));
        if (down)
        {
            ++it;
            continue;
        }
        if (services.processor != nullptr)
            services.processor->postEditorMidi (juce::MidiMessage::noteOff (1, *it));
        it = held.erase (it);
    }
    return false;
}

void PianoRollEditor::releaseAllSoundingNotes()
{
    releaseKeyboardNotes();
    state.audition.spaceHeld = state.audition.mouseAudition = state.audition.keyPreview = false;
    state.audition.chordAuditionActive = false;
}

//==============================================================================
void PianoRollEditor::updateHeaderMetrics()
{
    state.header.update (rollSurface.uiScale(), state.panels.navBarVisible && ! state.panels.navFloating);
    state.layoutStale = true;
}

void PianoRollEditor::mouseDown (const juce::MouseEvent& e)
{
    router.dispatch (rollContext, RollPress::from (e));
}

void PianoRollEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isTimerRunning())
        startRollTimer (idleIntervalMs);
    wheelSteps.dispatch (rollContext, RollWheel::from (e, wheel));
}

void PianoRollEditor::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    magnifyRoll (rollContext, (float) e.getPosition().x, (float) e.getPosition().y, scaleFactor);
}

void PianoRollEditor::mouseDrag (const juce::MouseEvent& e)
{
    gestures.drag (rollContext, RollPress::from (e));
}

void PianoRollEditor::mouseUp (const juce::MouseEvent& e)
{
    gestures.end (rollContext, RollPress::from (e));
}

bool PianoRollEditor::keyPressed (const juce::KeyPress& key)
{
    const auto typed = key.getTextCharacter();
    if (typed == 0 || key.getModifiers().isAltDown())
        return false;
    const int action = services.shortcuts->actionForKey (typed, key.getModifiers().isCtrlDown());
    return action >= 0 && commandTable.perform (rollContext, action);
}

void PianoRollEditor::focusLost (FocusChangeType)
{
    // A key or drag whose release the roll will not see must not keep sounding.
    if (! isMouseButtonDown (true))
        gestures.cancel (rollContext);
}

void PianoRollEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    const bool alt = modifiers.isAltDown(), ctrl = modifiers.isCtrlDown();
    if (alt == state.hover.altDown && ctrl == state.hover.ctrlDown)
        return;
    state.hover.altDown = alt;
    state.hover.ctrlDown = ctrl;
    state.layoutStale = true; // the pills change width, and their hit targets with them
    repaint();
}

void PianoRollEditor::paint (juce::Graphics& g)
{
    g.fillAll (services.themes->background());
    paintUpkeep (rollContext);
    timeline::updateForPaint (rollContext);
    const auto geometry = rollSurface.geometry();
    const auto& layout = rollSurface.layout();
    RollPaintContext c { g, state, geometry, layout, modelSync.notes(), *services.preferences, *services.themes, services.processor };
    c.notesVersion = modelSync.copiedVersion();
    c.spelling = &spelling.refresh (state.scale);
    c.lanes = &modelSync.lanes();
    c.scanLayers = services.scanLayers;
    c.nowMs = rollContext.nowMs();
    c.nowHiResMs = juce::Time::getMillisecondCounterHiRes();
    passes.run (c, nullptr, paintReport, nullptr);
}

void PianoRollEditor::resized()
{
    for (auto* child : getChildren())
        childBoundsChanged (child);
    rollSurface.setSize (getWidth(), getHeight());
    viewport::placeFirstView (rollContext);
    if (onStatusArea)
    {
        const auto g = rollSurface.geometry();
        onStatusArea (g.noteGridArea().withY (g.statusStripY()).withBottom (g.noteGridArea().getBottom()).getSmallestIntegerContainer());
    }
}

void PianoRollEditor::childBoundsChanged (juce::Component* child)
{
    if (child == nullptr || movingChild || ! isFloatingDialog (*child))
        return;
    const int header = state.header.headerHeight;
    const int w = juce::jmax (1, getWidth() - (int) std::ceil (sideButtonRoom * rollSurface.uiScale()));
    const int h = juce::jmax (1, getHeight() - header);
    auto bounds = child->getBounds();
    if (bounds.getWidth() > w || bounds.getHeight() > h)
        return;
    const int x = bounds.getX() < 0 ? 0 : juce::jmin (bounds.getX(), juce::jmax (0, w - bounds.getWidth()));
    const int y = bounds.getY() < header ? header : juce::jmin (bounds.getY(), header + juce::jmax (0, h - bounds.getHeight()));
    if (x == bounds.getX() && y == bounds.getY())
        return;
    const juce::ScopedValueSetter<bool> moving (movingChild, true);
    child->setTopLeftPosition (x, y);
}

void PianoRollEditor::visibilityChanged()
{
    if (isVisible())
        startRollTimer (isPlaying() ? playingIntervalMs : idleIntervalMs);
}

void PianoRollEditor::timerCallback()
{
    rollTicker.run (rollContext);
}

//==============================================================================
void PianoRollEditor::startRollTimer (int intervalMs)
{
    if (! isTimerRunning() || getTimerInterval() != intervalMs)
        startTimer (intervalMs);
}

bool PianoRollEditor::isMouseButtonDownOnRoll() const
{
    return isMouseButtonDown (true);
}

void PianoRollEditor::postToRoll (std::function<void()> call)
{
    std::weak_ptr<int> token = alive;
    juce::MessageManager::callAsync ([token, call = std::move (call)] {
        if (! token.expired() && call)
            call();
    });
}

std::function<void()> PianoRollEditor::threadSafeRepaint()
{
    juce::Component::SafePointer<juce::Component> roll (this);
    return [roll] { juce::MessageManager::callAsync ([roll] {
                        if (roll != nullptr)
                            roll->repaint();
                    }); };
}

juce::ModifierKeys PianoRollEditor::currentModifiers() const
{
    return juce::ModifierKeys::getCurrentModifiersRealtime();
}
