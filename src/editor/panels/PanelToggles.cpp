/*
 * Switches the editor window between the piano roll and the instrument view, and opens, places and
 * docks the panels around them. The view in force is ctx.state.tab, mirrored into the sketch's
 * uiTab value as 0 for the roll and 1 for the instrument view, while the open panels are
 * remembered in the preferences. A switch sets the views' visibility first; updateAutomationPanel
 * and placeParamControls then read it to decide where the strip's learn controls sit, so that
 * order has to hold. It all works on JUCE components and so belongs on the message thread.
 */
#include "editor/panels/PanelToggles.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/frame/DisplayQuery.h"
#include "editor/panels/SynthPicker.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/OpenStamps.h"
#include "prefs/Preferences.h"
#include "uikit/KeepAbove.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSketch.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/SynthBrowserActions.h"
#include "views/synth/FloatContentHost.h"

namespace glimmerkey::editor
{
PanelToggles::PanelToggles (EditorContext& context) : ctx (context)
{
}

PanelToggles::~PanelToggles()
{
    // The floating host shows a panel that the instrument shell lends it, so the panel is handed
    // back before the members go. This reaches into ctx.views, which must therefore still exist
    // when this object is destroyed.
    if (floatWindow != nullptr)
        dockBuiltInPanel();
}

//==============================================================================
double PanelToggles::patternOrigin (int patternId)
{
    double origin = 0.0;
    for (const auto& track : processor::sketchFacet (ctx.processor()).arrangement().tracks())
        for (const auto& clip : track.clips)
            if (clip.patternId == patternId)
            {
                // The beat at which the pattern's own beat 0 falls in the arrangement. A clip
                // starting at beat 16 that skips the first 4 beats of its pattern gives 12; a
                // pattern with no clip keeps 0.
                origin = clip.start - clip.patternOffset;
                break;
            }
    return origin;
}

void PanelToggles::openPatternInRoll (int patternId, double origin)
{
    auto& p = processor::sketchFacet (ctx.processor());
    auto* pattern = p.arrangement().findPattern (patternId);
    // An unknown id leaves the roll, the bound pattern and the playlist as they were.
    if (pattern == nullptr)
        return;

    auto& roll = ctx.views.roll;
    // These follow the pattern even when the roll already holds its sequence, so they sit outside
    // the model check below.
    ctx.state.playlist.shownPatternId = patternId;
    p.setBoundPatternId (patternId);
    roll.triggerPattern = pattern->triggerPattern;
    roll.repaint();

    auto* model = pattern->sequence().get();
    // The origin counts as well as the model: the same pattern opened from another clip keeps its
    // sequence but has to be shown at other beats. When both match, edits in progress are left
    // alone.
    if (model != nullptr && (model != roll.currentModel() || origin != roll.originBeat()))
    {
        // Transient edits end while the roll still holds the model they were made on. State queued
        // on the old model is cancelled only if another one replaces it, not when just the origin
        // moves.
        roll.endTransientEdits();
        if (auto* previous = roll.currentModel(); previous != nullptr && previous != model)
            previous->cancelQueuedState();
        roll.setCurrentModel (model, origin);
    }
    roll.showToast ("Editing " + pattern->name, 1400);
    ctx.views.playlist.repaint();
}

namespace
{
/** The editor's tab becomes the synth's (remembered), the tab names the roll it leads back to,
    and the side panel and the mixer follow. */
void enterSynthTab (EditorContext& ctx, PanelToggles& panels)
{
    // The tab is set first because updateAutomationPanel shows the side panel by testing it. The
    // closing toFront keeps the mixer floating above the view that was just brought up.
    ctx.state.tab = Tab::synth;
    processor::sketchFacet (ctx.processor()).setViewValue (processor::state::viewkeys::uiTab, 1);
    ctx.views.synthTab.setLabel ("Piano Roll");
    panels.updateAutomationPanel();
    ctx.relayout();
    ctx.views.fxMixer.toFront (false);
}
} // namespace

//==============================================================================
void PanelToggles::hideEffectMixer()
{
    setEffectMixerOpen (false);
}

void PanelToggles::showEffectMixer()
{
    setEffectMixerOpen (true);
}

void PanelToggles::setEffectMixerOpen (bool open)
{
    auto& prefs = ctx.services.preferences;
    prefs.mixerPanelOpen = open;
    prefs.save();
    // Placed before it is shown, so that it never appears at old bounds.
    placeEffectMixer();
    auto& mixer = ctx.views.fxMixer;
    mixer.setVisible (open);
    mixerOpenStamp = open ? pianoroll::nextOpenStamp() : 0u;
    if (open)
        mixer.toFront (false);
    // The learn controls follow: into its automation row, or out of it.
    placeParamControls();
    ctx.views.mixerButton.repaint();
}

// Puts the stamp right on demand, because refreshSynthSlot shows or hides the mixer without going
// through setEffectMixerOpen. A hidden mixer reads 0, and a visible one that was never stamped
// reads 1.
unsigned PanelToggles::effectMixerOpenStamp()
{
    // Open since the window opened (a saved choice): it lies under everything opened since.
    if (! ctx.views.fxMixer.isVisible())
        mixerOpenStamp = 0;
    else if (mixerOpenStamp == 0)
        mixerOpenStamp = 1;
    return mixerOpenStamp;
}

void PanelToggles::toggleEffectMixer()
{
    if (ctx.services.preferences.mixerPanelOpen)
        hideEffectMixer();
    else
        showEffectMixer();
}

void PanelToggles::placeEffectMixer()
{
    auto& mixer = ctx.views.fxMixer;
    const auto& prefs = ctx.services.preferences;
    const int w = (int) (ctx.scale() * 330.0f);
    const int h = mixer.preferredHeight();
    const int editorW = ctx.window.getWidth(), editorH = ctx.window.getHeight();

    int x, y;
    // A negative coordinate means no position has been saved, and the panel goes near the top
    // right. At scale 1 in a window 1200 wide, w is 330, so x is 1200 - 386 = 814 and y is 100.
    if (prefs.mixerPanelX < 0 || prefs.mixerPanelY < 0)
    {
        x = juce::jmax (0, editorW - (w + 56));
        y = 60 + (int) (ctx.scale() * 40.0f);
    }
    else
    {
        // A saved x is pulled left until the full width fits: 900 in a window 1000 wide becomes
        // 670. The preference itself is not rewritten, so the panel returns to its place once the
        // window is wide enough again.
        x = juce::jmin (prefs.mixerPanelX, juce::jmax (0, editorW - w));
        y = prefs.mixerPanelY;
    }
    // The lowest y allowed. A panel that fits stays wholly inside: height 500 in 600 gives 100.
    // One taller than the window may slide down until 40 pixels of its top remain: height 700 in
    // 600 gives 560. Under 41 pixels of window height it stays at 0.
    const int room = h <= editorH ? editorH - h : (editorH < 41 ? 0 : editorH - 40);
    mixer.setBounds (x, juce::jlimit (0, juce::jmax (0, room), y), w, h);
}

void PanelToggles::setPlaylistOpen (bool open)
{
    auto& prefs = ctx.services.preferences;
    prefs.playlistOpen = open;
    prefs.save();
    auto& p = processor::sketchFacet (ctx.processor());
    // The playlist view is given the arrangement's address below, so the arrangement is ensured
    // first.
    p.ensureArrangement();
    auto& playlist = ctx.views.playlist;
    playlist.setArrangement (&p.arrangement());
    playlist.setVisible (prefs.playlistOpen);
    if (prefs.playlistOpen)
        playlist.toFront (false);
    ctx.window.repaint();
    ctx.relayout();
}

void PanelToggles::syncPlaylistVisibility()
{
    // The processor holds the mode (a restored sketch brings its own); the window's own changes
    // write it there as they happen.
    ctx.state.playlist.playlistMode = processor::settingsFacet (ctx.processor()).processorSettings().playlistMode.load() == 1;
    auto& v = ctx.views;
    if (! v.playlistButton.isVisible())
    {
        v.playlistButton.setVisible (true);
        v.playlistButton.repaint();
    }
    const bool wanted = ctx.services.preferences.playlistOpen;
    // Without a change it stops here, so repeated calls cost no relayout.
    if (v.playlist.isVisible() == wanted)
        return;
    v.playlist.setVisible (wanted);
    if (wanted)
        v.playlist.toFront (false);
    ctx.relayout();
}

void PanelToggles::placeStatusBar (juce::Rectangle<int> rollAnchor)
{
    // Kept even when the bar is hidden below, because the view switches call this again with the
    // stored anchor. This method only ever hides the bar; showing it is left to the tick's
    // statusBar step.
    anchor = rollAnchor;
    auto& bar = ctx.views.statusBar;
    // The bar speaks for the roll: it goes while the synth view stands in the roll's place.
    if (anchor.isEmpty() || ! ctx.views.roll.isVisible())
    {
        bar.setVisible (false);
        return;
    }
    const float s = ctx.scale();
    const auto roll = ctx.views.roll.getBounds();
    const int barH = (int) (22.0f * s), lift = (int) (20.0f * s);
    // The bar's lower 22 scaled pixels are centred on the anchor and the lift is added above them.
    // At scale 1, an anchor at y 500 and 30 high gives a top of 500 + 4 - 20 = 484 and a height of
    // 42, so the lower part covers 504 to 526.
    bar.setBounds (roll.getX() + anchor.getX(), roll.getY() + anchor.getY() + (anchor.getHeight() - barH) / 2 - lift,
                   juce::jmax ((int) (100.0f * s), anchor.getWidth()), barH + lift);
    // The window's centre line, expressed in the bar's own coordinates.
    bar.setEditorCentreX ((float) ctx.window.getWidth() * 0.5f - (float) bar.getX());
}

void PanelToggles::hideViewSwitchTip()
{
    if (ctx.views.viewSwitchTip.isVisible())
        ctx.views.viewSwitchTip.setVisible (false);
}

//==============================================================================
void PanelToggles::refreshSynthSlot()
{
    auto& v = ctx.views;
    // Set before the rest, since relabelSynthTab and updateAutomationPanel both test the tab; with
    // the old value the tab would go on reading "Piano Roll".
    ctx.state.tab = Tab::roll;
    synth_picker::showPendingSynthHint (ctx); // a warning about the new synth waited for the roll
    processor::sketchFacet (ctx.processor()).setViewValue (processor::state::viewkeys::uiTab, 0);
    // Notes held from the computer keyboard end: their keys now edit the roll.
    v.roll.releaseKeyboardNotes();
    // The roll has to be visible before placeStatusBar runs, which otherwise hides the bar and
    // returns without placing it.
    v.roll.setVisible (true);
    placeStatusBar (anchor);
    v.synthView.setVisible (false);
    v.instrumentShell.setVisible (false);
    v.paramStrip.setVisible (false);
    // The mixer floats over either view: it stays as the user left it.
    v.fxMixer.setVisible (ctx.services.preferences.mixerPanelOpen);
    v.fxMixer.toFront (false);
    relabelSynthTab();
    updateAutomationPanel();
    ctx.relayout();
    ctx.window.repaint();
    hideViewSwitchTip();
}

void PanelToggles::relabelSynthTab()
{
    const auto& instruments = processor::instrumentsFacet (ctx.processor());
    const int mode = instruments.instrumentMode();
    // A hosted synth's name wins whatever the instrument mode is; the mode picks the label only
    // when none is loaded.
    updateSynthTabLabel (instruments.hostedSynthLoaded() ? instruments.hostedSynthName()
                         : mode == 2                     ? juce::String ("Sampler")
                         : mode == 3                     ? juce::String ("SF Loader")
                                                         : juce::String ("Synth"));
}

void PanelToggles::updateSynthTabLabel (const juce::String& label)
{
    // On the synth view the tab names the view it leads back to.
    ctx.views.synthTab.setLabel (ctx.state.tab == Tab::synth ? juce::String ("Piano Roll") : label);
}

void PanelToggles::showRollIfHidden()
{
    if (! ctx.views.roll.isVisible())
        refreshSynthSlot();
}

void PanelToggles::showCurrentView()
{
    // With the synth tab in force and the built-in shell already showing, nothing is done, so the
    // shell is not swapped for the synth view.
    if (ctx.state.tab == Tab::synth && ! ctx.views.instrumentShell.isVisible())
        showSynthView();
    else if (ctx.state.tab != Tab::synth)
        refreshSynthSlot();
}

void PanelToggles::toggleInstrumentView()
{
    if (ctx.state.tab == Tab::synth)
        refreshSynthSlot();
    else
        showInstrumentView();
}

void PanelToggles::showInstrumentView()
{
    auto& v = ctx.views;
    auto& shell = v.instrumentShell;
    const int mode = processor::instrumentsFacet (ctx.processor()).instrumentMode();
    // The built-in panel comes back when it was the instrument view last shown; else the synth
    // view shows the hosted synth, or the browser to pick one.
    if (processor::instrumentsFacet (ctx.processor()).hostedSynthLoaded() || ! shell.builtInViewActive || mode == 0)
        return showSynthView();
    // The shell turns to the right panel while still hidden, so the wrong one is not seen first.
    if (mode == 2)
        shell.showSamplerTab();
    else if (mode == 3)
        shell.showSoundFontTab();
    else
        shell.showSynthTab();
    v.roll.setVisible (false);
    // With the roll now hidden this call takes the bar away too.
    placeStatusBar (anchor);
    v.synthView.setVisible (false);
    v.paramStrip.setVisible (false);
    shell.setVisible (true);
    shell.toFront (false);
    enterSynthTab (ctx, *this);
    ctx.window.repaint();
}

void PanelToggles::showSynthView()
{
    auto& v = ctx.views;
    v.roll.setVisible (false);
    placeStatusBar (anchor);
    v.instrumentShell.setVisible (false);
    // The catalogue is made on the first look at the browser, not when the window opens.
    v.synthView.setScanner (&processor::instrumentsFacet (ctx.processor()).pluginScannerControls());
    v.synthView.setVisible (true);
    v.paramStrip.setVisible (true);
    // Everything that follows the synth view (held computer keys, the side panel, the plug-in's
    // view returning after an overlay) tests this tab, so it is set wherever the view shows.
    enterSynthTab (ctx, *this);
}

// Kind 1 is the sampler (instrument mode 2), kind 2 the SoundFont player (mode 3), and other
// values select the built-in synth. With unloadHosted the window also moves to the instrument
// view; without it, the mode, the shell's panel and the strip's texts change but the view on
// screen stays.
void PanelToggles::showBuiltInInstrument (int kind, bool unloadHosted)
{
    auto& p = processor::instrumentsFacet (ctx.processor());
    auto& v = ctx.views;
    if (unloadHosted)
    {
        // A JUCE plug-in editor must not outlive its processor, so the view lets go of it before
        // the synth is unloaded.
        v.synthView.clearFloatingEditor();
        v.synthView.removePluginEditor();
        p.unloadHostedSynth();
    }
    if (kind == 1 || kind == 2)
        p.setInstrumentMode (kind == 1 ? 2 : 3);
    else
        p.selectBuiltInSynth();
    v.paramStrip.refreshParamList();
    if (kind == 1)
        v.instrumentShell.showSamplerTab();
    else if (kind == 2)
        v.instrumentShell.showSoundFontTab();
    else
        v.instrumentShell.showSynthTab();
    if (unloadHosted)
    {
        // The shell takes over the synth view's bounds, as no relayout is certain to follow here:
        // updateAutomationPanel asks for one only when the side panel's visibility changes.
        v.instrumentShell.setBounds (v.synthView.getBounds());
        v.roll.setVisible (false);
        placeStatusBar (anchor);
        v.synthView.setVisible (false);
        v.paramStrip.setVisible (false);
        v.instrumentShell.setVisible (true);
        v.instrumentShell.toFront (false);
        ctx.state.tab = Tab::synth;
        processor::sketchFacet (ctx.processor()).setViewValue (processor::state::viewkeys::uiTab, 1);
        v.synthTab.setLabel ("Piano Roll");
        v.fxMixer.toFront (false);
    }
    v.paramStrip.setSynthInfo (kind == 1 ? "Glimmerkey Sampler" : kind == 2 ? "Glimmerkey SF Loader" : "Glimmerkey Synth",
                               "Fully MPE compatible out of the box", 0);
    updateAutomationPanel();
    ctx.window.repaint();
}

void PanelToggles::putBuiltInSynthInSynthViewsPlace()
{
    auto& v = ctx.views;
    // With the roll showing there is no synth view on screen to replace.
    if (v.roll.isVisible())
        return;
    auto& shell = v.instrumentShell;
    v.synthView.setVisible (false);
    shell.showSynthTab();
    shell.setBounds (v.synthView.getBounds());
    shell.setVisible (true);
    shell.toFront (false);
    placeParamControls();
    v.paramStrip.setVisible (false);
    ctx.window.repaint();
}

void PanelToggles::detachBuiltInPanel()
{
    if (floatWindow != nullptr)
        return;
    auto& shell = ctx.views.instrumentShell;
    floatHost = makeFloatContentHost (ctx.services.preferences, ctx.services.themes);
    // The close button would delete its own window inside its callback: the dock comes next message.
    // The sampler and the SoundFont player share the sampler's window name.
    const auto title = shell.currentTab == 1 || shell.currentTab == 2 ? juce::String ("Glimmerkey Sampler") : juce::String ("Glimmerkey Synth");
    floatWindow = std::make_unique<DetachedSynthWindow> (title, [this] {
        postWhileAlive (ctx.window, [this] (juce::AudioProcessorEditor&) { dockBuiltInPanel(); });
    }, ctx.services.preferences.detachedSynthOnTop);
    floatHost->onRedock = [this] { dockBuiltInPanel(); };
    floatHost->onPinToggle = [this] {
        auto& prefs = ctx.services.preferences;
        prefs.detachedSynthOnTop = ! prefs.detachedSynthOnTop;
        prefs.save();
        if (floatWindow != nullptr)
            glimmerkey::uikit::setKeptAbove (*floatWindow, prefs.detachedSynthOnTop);
    };
    floatHost->onSpaceToggle = [this] {
        ctx.views.paramStrip.refreshParamList();
        ctx.views.instrumentShell.repaint();
    };
    // The panel is only lent: the shell still owns it and is told that it floats. The window in
    // turn does not own the host, so dockBuiltInPanel has to destroy the window before the host.
    floatHost->setContent (&shell.currentPanel(), true);
    shell.setFloating (true);
    floatWindow->setContentNonOwned (floatHost.get(), false);
    floatWindow->centreWithSize (1020, 840);
    if (DisplayQuery::windowingAvailable())
        floatWindow->setVisible (true);
}

void PanelToggles::dockBuiltInPanel()
{
    if (floatWindow == nullptr)
        return;
    // The reverse of detaching: hide the window, empty the host so it no longer refers to the
    // panel, let the shell take the panel back, then destroy the window ahead of the host it
    // displays.
    floatWindow->setVisible (false);
    floatHost->setContent (nullptr, false);
    ctx.views.instrumentShell.setFloating (false);
    floatWindow.reset();
    floatHost.reset();
    ctx.views.instrumentShell.toFront (false);
    ctx.window.repaint();
}

void PanelToggles::updateAutomationPanel()
{
    auto& panel = ctx.views.automationPanel;
    const bool wanted = ctx.state.tab == Tab::synth;
    if (panel.isVisible() != wanted)
    {
        panel.setVisible (wanted);
        ctx.relayout();
    }
    // Runs even when the side panel did not change, because the mixer's visibility or the side
    // panel's open preference may have.
    placeParamControls();
}

void PanelToggles::placeParamControls()
{
    // The strip keeps owning its learn controls. They sit in the open side panel while the synth
    // view shows it, else in the mixer's automation row while the mixer shows, else back in the
    // strip's own learn row: wherever the user can see them.
    auto& strip = ctx.views.paramStrip;
    auto& side = ctx.views.automationPanel;
    auto& mixer = ctx.views.fxMixer;
    // 1 is the side panel, 2 the mixer, 0 the strip itself. The side panel wins when both show:
    // closing it while the mixer is up moves the controls from 1 to 2, and hiding the mixer then
    // moves them to 0.
    const int target = side.isVisible() && ctx.services.preferences.automationPanelOpen ? 1 : mixer.isVisible() ? 2 : 0;
    if (target != controlsHost)
    {
        // Both hosts give up the controls before the new one gets them, since a JUCE component has
        // a single parent and a late release could pull them out of their new place.
        side.clearBorrowedControls();
        mixer.releaseAutomationWidgets();
        controlsHost = target;
        auto* help = &strip.getLearnHelpButton();
        auto* selector = &strip.getParamSelector();
        auto* clear = &strip.getClearButton();
        auto* learn = &strip.getLearnButton();
        if (target == 1)
            side.lendControls (help, selector, clear, learn);
        else if (target == 2)
            mixer.lendAutomationWidgets (help, selector, clear, learn);
        else
            strip.takeBackLearnRow();
        strip.learnRowElsewhere = target != 0;
    }
    // The layout is redone even when the host stays the same, so a changed size or parameter
    // selection is taken up.
    strip.resized();
    if (target == 1)
    {
        side.resized();
        side.repaint();
    }
    else if (target == 2)
    {
        mixer.layoutAutomationWidgets();
        mixer.repaint();
    }
    else
        strip.repaint();
}
} // namespace glimmerkey::editor
