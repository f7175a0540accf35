/*
 * Fills in the callbacks, tooltips and hover texts of the header's controls once, at install, and
 * runs the metronome's call-out. A click goes through refused(), which adds the out-of-memory
 * warning, and on to HeaderActions, the menus, the panels or the roll. State mostly flows the
 * other way through queries such as isActive, which read the preferences or the editor state when
 * asked. The call-out borrows a look owned here, so the destructor has to part the two.
 */
#include "editor/header/HeaderControls.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/header/HeaderActions.h"
#include "editor/header/HeaderMenus.h"
#include "prefs/Preferences.h"
#include "editor/header/LoopClick.h"
#include "editor/header/MetronomeVolumePopup.h"
#include "editor/header/PressButtons.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "uikit/GlassCallOutLookAndFeel.h"

namespace glimmerkey::editor
{
namespace
{
/** A control's handler, refused with the window's warning when it runs out of memory: a click
    reaches the sketch (undo, play, a toggle that rebuilds what is drawn) from the message loop. */
template <typename... Args, typename Handler>
std::function<void (Args...)> refused (EditorContext& ctx, Handler&& handler)
{
    // Args holds only what the caller names, since nothing in the call lets the compiler deduce
    // it: refused (ctx, f) gives a handler without arguments, refused<double> (ctx, f) the one
    // that takes the tempo.
    return outOfMemory::refusingHandler<Args...> (ctx.window, std::function<void (Args...)> (std::forward<Handler> (handler)));
}
} // namespace

// The function handed to hints refers to the context, which therefore has to outlive this object.
// The text it receives lands in pinnedStatus.
HeaderControls::HeaderControls (EditorContext& context)
    : ctx (context), hints ([&context] (const juce::String& text) { context.state.pinnedStatus = text; })
{
}

// openCallOut turns null by itself once its box is deleted, so with no call-out up the cast fails
// and nothing is done.
HeaderControls::~HeaderControls()
{
    // A call-out still up goes on a later message (its own callback owns it): it must not be
    // drawn with the look that goes now.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (openCallOut.getComponent()))
    {
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }
}

void HeaderControls::install()
{
    installToolbar();
    installTransport();
}

void HeaderControls::installToolbar()
{
    auto& v = ctx.views;
    // The callbacks outlive this method, so they copy this pointer; they are good for as long as
    // the context lives.
    auto* c = &ctx;
    // The tab goes to the instrument's view and back to the roll.
    v.synthTab.onClick = refused (ctx, [c] { c->parts.panels.toggleInstrumentView(); });
    v.synthTab.onRightClick = refused (ctx, [c] { c->parts.menus.showSynthTabMenu(); });
    v.synthTab.onLabelChanged = [c] { c->relayout(); };
    hints.add (v.synthTab, "Switch between Piano Roll and Synth view - right-click to unload");
    v.viewSwitchTip.onDismiss = refused (ctx, [c] { HeaderActions::dismissViewTip (*c); });
    v.viewSwitchTip.onClick = refused (ctx, [c] { c->parts.panels.refreshSynthSlot(); });

    v.fileButton.onClick = refused (ctx, [c] { c->parts.menus.showFileMenu(); });
    hints.add (v.fileButton, "File menu - load, save, import, undo/redo");
    v.undoButton.onClick = refused (ctx, [c] { HeaderActions::undo (*c); });
    v.undoButton.setTooltip ("Undo (Ctrl+Z)");
    hints.add (v.undoButton, "Undo last action (Ctrl+Z)");
    v.redoButton.onClick = refused (ctx, [c] { HeaderActions::redo (*c); });
    v.redoButton.setTooltip ("Redo (Ctrl+Shift+Z)");
    hints.add (v.redoButton, "Redo last undone action (Ctrl+Shift+Z)");

    v.settingsButton.onClick = refused (ctx, [c] { c->parts.menus.showSettingsMenu(); });
    v.fullscreenButton.onClick = refused (ctx, [c] {
        c->parts.frame.toggleFullscreen();
        // The button reads its state through isFullscreen below, so it has to draw again once the
        // toggle has run.
        c->views.fullscreenButton.repaint();
    });
    // Asked rather than stored: the settings menu can switch full screen too, and nothing has to
    // be copied into the button when it does.
    v.fullscreenButton.isFullscreen = [c] { return c->state.frame.fullscreen; };

    // The closures that capture prefs by reference refer to the preferences object itself, not to
    // this local name, so they stay valid after the method returns.
    auto& prefs = ctx.services.preferences;
    v.mixerButton.onClick = refused (ctx, [c] { c->parts.panels.toggleEffectMixer(); });
    v.mixerButton.isActive = [&prefs] { return prefs.mixerPanelOpen; };
    v.playlistButton.onClick = refused (ctx, [c] { HeaderActions::togglePlaylist (*c); });
    v.playlistButton.isActive = [&prefs] { return prefs.playlistOpen; };

    v.followButton.onClick = refused (ctx, [c] { HeaderActions::toggleFollow (*c); });
    // The hint ends with the mode the button shows now: Play and Cam are both lit.
    hints.add (v.followButton, std::function<juce::String()> ([&follow = v.followButton] {
                   // Built anew whenever the hint is asked for, because followMode changes after
                   // install; a plain string would keep the mode of that moment.
                   return "Follow playback - click: on/off. F cycles Off/Play/Cam: Cam follows the path of Settings > Camera Settings > "
                          "Draw camera path. Right-click a note > Follow Note follows that note. "
                          + FollowButton::modeText (follow.followMode);
               }));
    v.revealButton.onClick = refused (ctx, [c] { HeaderActions::toggleReveal (*c); });
    hints.add (v.revealButton, "Reveal mode - highlights active notes during playback");
    v.moreButton.onClick = refused (ctx, [c] { c->parts.menus.showMoreMenu(); });
    hints.add (v.moreButton, "More - what this narrow header leaves out: follow, reveal, undo, redo, visualizer, version");
}

void HeaderControls::installTransport()
{
    auto& v = ctx.views;
    auto* c = &ctx;
    // The flag tells the two ways in apart: the button passes true, the record menu's Notes item
    // false.
    v.recordButton.onClick = refused (ctx, [c] { HeaderActions::toggleRecordArm (*c, true); });
    v.recordButton.onRightClick = refused (ctx, [c] { c->parts.menus.showRecordMenu(); });
    // The three escaped bytes are an em dash in UTF-8. A plain literal given to juce::String is
    // expected to be ASCII, hence fromUTF8.
    v.recordButton.setTooltip (juce::String::fromUTF8 ("Arm MIDI recording \xe2\x80\x94 right-click for record options"));
    hints.add (v.recordButton, "Record - capture MIDI input as you play");

    v.micButton.onClick = refused (ctx, [c] { HeaderActions::toggleVoiceInput (*c); });
    v.micButton.onRightClick = refused (ctx, [c] { c->parts.voiceSwitch.showVoiceSettingsDialog(); });
    v.micButton.setTooltip ("Voice input on/off - right-click for voice settings");
    hints.add (v.micButton, "Mic - voice input on/off: sing or play into Glimmerkey and it writes notes. Right-click for voice settings");

    v.playButton.onClick = refused (ctx, [c] { c->views.roll.togglePlayback(); });
    hints.add (v.playButton, "Play/Pause - toggle local playback from the playhead marker");
    v.soundButton.onClick = refused (ctx, [c] { HeaderActions::toggleSound (*c); });
    hints.add (v.soundButton, "Mute/unmute audio output");

    auto& tempo = v.tempoDisplay;
    // Read once, at install. In a host both flags are set and the tooltip changes, but the three
    // handlers below are assigned either way.
    const bool inHost = ! ctx.isStandalone();
    tempo.hostLocked = inHost;
    tempo.hostControlled = inHost;
    if (inHost)
        tempo.setTooltip ("Tempo - follows your DAW");
    tempo.onTempoChanged = refused<double> (ctx, [c] (double bpm) { HeaderActions::setTempo (*c, bpm); });
    tempo.onStretchRequested = refused (ctx, [c] { HeaderActions::openStretch (*c); });
    tempo.onLockedClick = refused (ctx, [c] { c->views.roll.showToast ("Tempo follows your DAW - change it there", 4000); });

    v.metronomeButton.onClick = refused (ctx, [c] { HeaderActions::toggleMetronome (*c); });
    // Captures this, unlike the other handlers here, because the pop-up needs the look and the
    // pointer kept in this object. The button must not call it once HeaderControls is gone.
    v.metronomeButton.onRightClick = refused (ctx, [this] { showMetronomePopup(); });
    // Starts from the transport's own value, so a window opened on a processor whose metronome is
    // already on shows it lit.
    v.metronomeButton.metronomeOn = processor::transportFacet (ctx.processor()).metronomeEnabled();
    hints.add (v.metronomeButton, "Metronome - toggle click track during playback. Right-click: sound (click / tone / MIDI note), volume");

    v.loopButton.onClick = refused (ctx, [c] { LoopClick::run (*c); });
    v.loopButton.setTooltip (v.roll.loopButtonTip());
    hints.add (v.loopButton, "Loop - click: loop on/off. Drag on the ruler to set the range, right-click the ruler for loop options");

    v.outputModePill.onClick = refused (ctx, [c] { c->parts.midiSettings.showMidiSettings (0); });
}

uikit::GlassCallOutLookAndFeel& HeaderControls::callOutLook()
{
    // Made once and not replaced, so the reference handed out holds until this object is
    // destroyed.
    if (glassLook == nullptr)
        glassLook = std::make_unique<uikit::GlassCallOutLookAndFeel> (ctx.services.preferences);
    return *glassLook;
}

void HeaderControls::showMetronomePopup()
{
    // A pointer, so that the closure below can copy it: the pop-up lives on after this method has
    // returned.
    auto* transport = &processor::transportFacet (ctx.processor());
    const auto saved = transport->metronomeClick();
    auto popup = std::make_unique<MetronomeVolumePopup> (MetronomeVolumePopup::MidiClick { saved.channel, saved.note }, ctx.services.preferences);
    popup->onMidiClickChanged = [transport] (const MetronomeVolumePopup::MidiClick& click) {
        transport->setMetronomeClick ({ click.channel, click.note });
    };
    // Returns at once; JUCE owns the box and its content and deletes them when the box is
    // dismissed. With the window as parent, the button's bounds are read in the window's
    // coordinates.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (popup), ctx.views.metronomeButton.getBounds(), &ctx.window);
    box.setLookAndFeel (&callOutLook());
    // Kept so that the destructor can take the look off a box that is still up. It does not keep
    // the box alive.
    openCallOut = &box;
}
} // namespace glimmerkey::editor
