/*
 * Lists the settings on each preferences page and says what a press on them does. layRows picks
 * the page by frame.page and hands a RowWriter to that page's function, which writes the rows in
 * order with the current values from PrefsInputs. A press runs later with a RollContext, so the
 * actions capture nothing from the inputs, and a switch reads its setting anew. Simple switches go
 * through flip, while those that also affect the running roll store the value first and then
 * adjust the state, the processor or a link.
 */
#include "pianoroll/panels/PreferenceRowKit.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace glimmerkey::pianoroll::preferencesmodal
{
namespace
{
const juce::Colour amber (0xfff59e0b);
const juce::Colour accentColour {}; // transparent: the theme's accent at paint time

// Both this and preferencesOf follow context.services.preferences directly, so a row's action may
// only run where a preferences store exists.
prefs::PreferenceAccessors store (const RollContext& context)
{
    return prefs::PreferenceAccessors (*context.services.preferences);
}

prefs::Preferences& preferencesOf (const RollContext& context)
{
    return *context.services.preferences;
}

/** A row that flips one setting through its setter (which saves). */
template <typename Get, typename Set>
std::function<void (const RollContext&)> flip (Get get, Set set)
{
    // get and set are member pointers copied into the action. The value is read at the press and
    // not when the row was laid out, so two presses in a row turn a setting on and off again even
    // if no layout came between.
    return [get, set] (const RollContext& c) {
        auto accessors = store (c);
        (accessors.*set) (! (accessors.*get)());
    };
}

void general (prefrows::RowWriter& w, const PrefsInputs& in, const PrefsLayout& frame)
{
    const auto& p = in.preferences;
    w.heading ("UI Scale");
    juce::StringArray scales { "75%", "100%", "125%", "150%", "175%", "200%" };
    // Runs parallel to the labels above, so the two must keep the same order. Being static, it can
    // be indexed by the press action after this function has returned.
    static constexpr int percents[] = { 75, 100, 125, 150, 175, 200 };
    // Stays -1 when the current percentage is not on the list, say 110, and then no segment is
    // lit.
    int selected = -1;
    for (int i = 0; i < 6; ++i)
        if (percents[i] == p.uiScalePercent())
            selected = i;
    // Segments are at most 56 px wide at scale 1: a content width of 300 gives 50 each, one of 480
    // gives 56 and not 80.
    w.bar (scales, std::floor (juce::jmin (frame.contentWidth / 6.0f, 56.0f * frame.s)), false, selected,
           [] (const RollContext& c, int i) { designactions::chooseUiScale (c, percents[i]); });

    w.heading ("Window");
    w.toggle ("Navigation Bar", {}, "The mini-map strip under the transport. Its colour is the Nav well in Custom Colors.", p.navBarVisible,
              accentColour, [] (const RollContext& c) {
                  // Besides the stored setting, the roll keeps its own copy of the flag and a
                  // header that depends on it. Both are brought up to date before resized lays the
                  // roll out, which would otherwise work from the old header. A floating bar
                  // counts as absent from the header.
                  const bool now = ! preferencesOf (c).navBarVisible;
                  store (c).setNavBarVisible (now);
                  auto& panels = c.state.panels;
                  panels.navBarVisible = now;
                  c.state.header.update (c.surface.uiScale(), panels.navBarVisible && ! panels.navFloating);
                  c.state.layoutStale = true;
                  if (auto* roll = c.hooks.rollComponent())
                      roll->resized();
              });
    w.toggle ("Status Hints", {}, "The tool tips on the bottom line, right of the EXPRESSION tab.", p.showStatusHints, accentColour,
              flip (&prefs::PreferenceAccessors::showStatusHints, &prefs::PreferenceAccessors::setShowStatusHints));
    if (in.fullscreenAvailable)
        w.toggle ("Fullscreen", "(F11)", "Borderless full-screen view. Press F11 or Esc to exit.", in.fullscreen, amber,
                  [] (const RollContext& c) {
                      // Calling an empty std::function throws, so the link is tested first. The
                      // gamepad link below is handled the same way.
                      if (const auto& toggle = rolllinks::linksOf (c).toggleFullscreen)
                          toggle();
                  });
    w.toggle ("Compatibility renderer (GDI)", {}, "Leave OFF. Only enable if you see stutter or visual glitches.", p.useSoftwareRenderer,
              amber, [] (const RollContext& c) { rolllinks::setSoftwareRenderer (c, ! preferencesOf (c).useSoftwareRenderer); });
    auto* processor = in.processor;
    // Shown only to a plug-in whose wrapper type JUCE leaves undefined and whose host is Bitwig;
    // the row's suffix calls that case CLAP. The pointer is tested first because the other two
    // conditions read through it.
    if (processor != nullptr && processor::settingsFacet (processor)->pluginWrapperType() == juce::AudioProcessor::wrapperType_Undefined
        && processor::settingsFacet (processor)->hostIsBitwig())
        w.toggle ("Bitwig devices: per-note", bitwigRowSuffix (p.clapNoteExpressions, processor::settingsFacet (processor)->expressionNotesSent()),
                  "Bends each note in Polymer and Bitwig's other devices. VST3 MPE synths then need Use MPE.", p.clapNoteExpressions,
                  accentColour, [] (const RollContext& c) {
                      // Worked out once, before the setter runs. Negating the preference again
                      // afterwards would start from the new value and hand the processor the
                      // opposite of what was stored.
                      const bool now = ! preferencesOf (c).clapNoteExpressions;
                      preferencesOf (c).setClapNoteExpressions (now);
                      if (auto* proc = c.services.processor)
                          processor::settingsFacet (proc)->updateNoteExpressionOutput (now);
                  });

    w.heading ("Privacy");
    // The text shown is the address from behind "://" on, and one without that mark would show as
    // empty. The press opens the full address from the links.
    w.usage (p.usageTelemetryEnabled, "Optional: random app ID, version, OS, and DAW name.",
             in.privacyAddress.fromFirstOccurrenceOf ("://", false, false),
             // The saved switch reaches the service client, which sends its one ping per process.
             flip (&prefs::PreferenceAccessors::usageTelemetryEnabled, &prefs::PreferenceAccessors::setUsageTelemetryEnabled),
             [] (const RollContext& c) { rolllinks::openAddress (c, rolllinks::linksOf (c).privacyAddress); });
}

void input (prefrows::RowWriter& w, const PrefsInputs& in)
{
    const auto& p = in.preferences;
    w.heading ("Right-Click");
    // The option's index is the stored mode: 0 is the menu, 1 is quick delete. The row for notes
    // works alike.
    w.rightClick ("Points", "Quick delete: a tap removes the point; holding opens its menu.", p.rightClickPointsMode,
                  [] (const RollContext& c, int mode) { store (c).setRightClickPointsMode (mode); });
    w.rightClick ("Notes", "Quick delete: a tap removes the note; holding opens its menu. Drag through to erase.", p.rightClickMode,
                  [] (const RollContext& c, int mode) { store (c).setRightClickMode (mode); });
    // The first number tells sliderPosition which setting the row stands for, so it must stay with
    // its row when rows are moved. The last is the decimals shown: a speed of 1.5 reads "1.5x"
    // with 1 and "1.50x" with 2.
    w.slider (0, "Trackpad Scroll Speed", p.trackpadScrollSpeed, 1);
    w.slider (1, "Mouse Wheel Speed", p.mouseWheelSpeed, 2);
    w.slider (2, "Ctrl + Middle-Drag Zoom Speed", p.middleDragZoomSpeed, 2);

    w.heading ("Keys & Controllers");
    // Looked up again for each layout, so the label names the key that is bound at that time.
    const auto eraseKey = in.shortcuts.keyLetter (prefs::asInt (prefs::ShortcutAction::holdErase));
    w.toggle ("Hold-to-erase: erase on hover (" + eraseKey + ")", {},
              "Holding the eraser key deletes every note the cursor passes over, no click needed. Off: hold the key and click or drag to erase.",
              p.holdEraseHover, accentColour,
              flip (&prefs::PreferenceAccessors::holdEraseHover, &prefs::PreferenceAccessors::setHoldEraseHover));
    w.toggle ("Game Controller", {},
              "Let a connected gamepad move a crosshair and place notes on the roll (standalone). Off while the pad plays a hosted generator.",
              p.gamepadEnabled, accentColour, [] (const RollContext& c) {
                  const bool now = ! preferencesOf (c).gamepadEnabled;
                  store (c).setGamepadEnabled (now);
                  // Switching off also puts the pad's cursor away and takes the roll from it, or
                  // both would stay as the pad last left them.
                  if (! now)
                  {
                      auto& pad = c.state.overlays.gamepad;
                      pad.cursor.active = false;
                      pad.drivesRoll = false;
                  }
                  // Comes last, so the function behind the link finds the preference and the
                  // overlay state already changed.
                  if (const auto& switched = rolllinks::linksOf (c).gamepadSwitched)
                      switched (now);
              });
    // These are two commands and not a setting, hence -1: neither shows as selected. The
    // preferences close first, so that they are not open together with the panel that follows.
    w.choice ("Shortcuts", { "VIEW ALL", "EDIT KEYS" }, -1, [] (const RollContext& c, int option) {
        close (c);
        if (option == 0)
            shortcutspanel::openReference (c.state);
        else
            shortcutspanel::openShortcutEditor (c.state);
    });
}

void editing (prefrows::RowWriter& w, const PrefsInputs& in)
{
    const auto& p = in.preferences;
    w.heading ("Editing");
    w.toggle ("Auto-Expand Timeline", {}, "Automatically resize timeline when notes are placed or deleted.", p.autoExpandTimeline,
              accentColour, [] (const RollContext& c) {
                  // Written out instead of using flip because switching off has work to do besides
                  // storing the value. Switching on only stores it.
                  const bool now = ! preferencesOf (c).autoExpandTimeline;
                  store (c).setAutoExpandTimeline (now);
                  if (! now)
                  {
                      // From here the timeline only grows from its first length as content needs.
                      c.state.view.contentBeats = 64;
                      c.state.layoutStale = true;
                  }
              });
    w.toggle ("Free Transform (Ctrl+T)", {},
              "Open the distort box on a selection: drag nodes, rotate outside a corner, Alt+click a border to add a slice. Also in the right-click menu.",
              p.freeTransformShortcut, accentColour,
              flip (&prefs::PreferenceAccessors::freeTransformShortcut, &prefs::PreferenceAccessors::setFreeTransformShortcut));
    w.toggle ("LFO Pull-up Rail", {},
              "The amber rail above a selected note or segment: pull it up to make an LFO. Editing an existing LFO is unaffected.",
              p.showLfoGenesis, accentColour, flip (&prefs::PreferenceAccessors::showLfoGenesis, &prefs::PreferenceAccessors::setShowLfoGenesis));
    w.toggle ("View Before Bar 1", {}, "Let the view scroll a little before the song starts, so bar 1 can sit mid-screen.", p.viewBeforeBarOne,
              accentColour, [] (const RollContext& c) {
                  const bool now = ! preferencesOf (c).viewBeforeBarOne;
                  store (c).setViewBeforeBarOne (now);
                  // A view already left of bar 1 is brought back: a scrollX of -120 becomes 0,
                  // while a view further on stays where it is. Without this the view would rest in
                  // a range the setting has just ruled out.
                  if (! now && c.state.view.scrollX < 0.0f)
                  {
                      c.state.view.scrollX = 0.0f;
                      c.state.layoutStale = true;
                  }
              });
    // The option index is stored as it is: 0 never, 1 leaves view, 2 always. Reordering the labels
    // would change what stored settings mean.
    w.captionBar ("Camera follows Shift / Ctrl + Up/Down transposes",
                  "Never: the view stays put.  Leaves view: only when a moved note would go off-screen.  Always: the view moves with every step.",
                  { "Never", "Leaves view", "Always" }, p.transposeFollow,
                  [] (const RollContext& c, int k) { store (c).setTransposeFollow (k); });
    w.heading ("Assign Width");
    // Width 0 shares the content width between the four options, a quarter each. Here too the
    // index is the stored value, from 0 for off to 3 for pan.
    w.bar ({ "Off", "Pressure", "Slide", "Pan" }, 0.0f, true, p.assignWidthSource,
           [] (const RollContext& c, int k) { preferencesOf (c).setAssignWidthSource (k); });
}

void display (prefrows::RowWriter& w, const PrefsInputs& in)
{
    const auto& p = in.preferences;
    using A = prefs::PreferenceAccessors;
    w.heading ("Playback");
    w.toggle ("Hide Ghosts During Playback", {}, "Hide ghosted notes from view while transport is playing.", p.hideGhostsDuringPlayback,
              accentColour, flip (&A::hideGhostsDuringPlayback, &A::setHideGhostsDuringPlayback));
    w.toggle ("Stopped Playhead Line", {}, "A dashed line stays where playback stopped (in a DAW: where its cursor sits while stopped).",
              p.showStopLine2, accentColour, flip (&A::showStopLine2, &A::setShowStopLine2));
    w.toggle ("Playback Start Line", {}, "A dashed line marks where the last playback started (where Space in a DAW returns to).",
              p.showStartLine, accentColour, flip (&A::showStartLine, &A::setShowStartLine));
    w.toggle ("Note strike animation", {},
              "When the playhead hits a note, its name pops up above it and drifts away - easy to follow while recording.", p.noteStrikeAnim,
              accentColour, flip (&A::noteStrikeAnim, &A::setNoteStrikeAnim));
    w.heading ("Roll & Header");
    w.toggle ("Chord / Key Readout", {}, "While notes play or keys are held: the chord and notes, with the likely keys under them.",
              p.showChordReadout, accentColour, flip (&A::showChordReadout, &A::setShowChordReadout));
    w.toggle ("Delete Animation", {}, "A deleted note lifts, flashes and fades out instead of vanishing.", p.deleteAnimation, accentColour,
              [] (const RollContext& c) {
                  // Flashes already under way are cleared when the animation goes off, so that
                  // none is left over after the switch. That extra step is why flip does not serve
                  // here.
                  const bool now = ! preferencesOf (c).deleteAnimation;
                  store (c).setDeleteAnimation (now);
                  if (! now)
                      c.hooks.clearNoteFlashes();
              });
    // The setting is a bool where true means cents, yet Cents is segment 0, so both directions
    // turn it round: true selects 0, and choosing 0 stores true. The hint goes through fromUTF8
    // because it holds characters outside ASCII.
    w.captionBar ("Pitch labels",
                  juce::String::fromUTF8 ("Cents: E6 +4st, then -13.69\xc2\xa2 only when a point is off the key (\xc2\xb7 5/4 on a tuning step).  "
                                          "Semitones: G6 +2.5st."),
                  { "Cents", "Semitones" }, p.pitchLabelsCents ? 0 : 1,
                  [] (const RollContext& c, int k) { store (c).setPitchLabelsCents (k == 0); });
}

void files (prefrows::RowWriter& w, const PrefsInputs& in)
{
    const auto& p = in.preferences;
    using A = prefs::PreferenceAccessors;
    w.heading ("Autosave");
    // The hint names the actual target: the full path of the autosave folder, or a description
    // when copies go beside the sketch.
    const juce::String where = p.autosaveNextToSketch ? juce::String ("next to the sketch (the Glimmerkey folder until it has been saved)")
                                                      : p.autosavesFolder().getFullPathName();
    w.toggle ("Autosave", {}, "A copy on a timer, only when something changed. " + where, p.autosaveEnabled, accentColour,
              flip (&A::autosaveEnabled, &A::setAutosaveEnabled));
    // Each table runs parallel to the labels of its choice below. Both are static, so the press
    // actions can read them without capturing anything.
    static constexpr int minutes[] = { 1, 2, 5, 10 };
    static constexpr int keeps[] = { 5, 10, 20 };
    // Gives -1 for a value that is not in the table, so a stored interval of 3 minutes lights none
    // of the four segments.
    const auto indexOf = [] (const int* values, int count, int value) {
        for (int i = 0; i < count; ++i)
            if (values[i] == value)
                return i;
        return -1;
    };
    // The segment's index leads back to the value: choosing the third one stores minutes[2], which
    // is 5.
    w.choice ("Every", { "1 min", "2 min", "5 min", "10 min" }, indexOf (minutes, 4, p.autosaveIntervalMin),
              [] (const RollContext& c, int i) { store (c).setAutosaveIntervalMin (minutes[i]); });
    w.choice ("How many to keep, per sketch", { "Keep 5", "Keep 10", "Keep 20" }, indexOf (keeps, 3, p.autosaveKeep),
              [] (const RollContext& c, int i) { store (c).setAutosaveKeep (keeps[i]); });
    w.choice ("Where", { "Glimmerkey folder", "Next to the sketch" }, p.autosaveNextToSketch ? 1 : 0,
              [] (const RollContext& c, int i) { store (c).setAutosaveNextToSketch (i == 1); });
    w.link ("Open the autosave folder", [] (const RollContext& c) {
        // Fetched at the press, so a folder changed since the layout is the one that opens.
        const auto folder = preferencesOf (c).autosavesFolder();
        // Asked for all the same when the folder cannot be made: the file browser says why.
        folder.createDirectory();
        rolllinks::revealFolder (c, folder);
    });
}
} // namespace

// The count matters only while the setting is on: 0 asks the user to play something, and 12 gives
// "(on: 12 notes sent)".
juce::String bitwigRowSuffix (bool on, int notesSent)
{
    if (! on)
        return "(CLAP, experimental)";
    return notesSent < 1 ? juce::String ("(on: play something)") : "(on: " + juce::String (notesSent) + " notes sent)";
}

// Appends to items without clearing them, so the caller must hand in a list that holds only what
// belongs before these rows. The returned height includes the footer.
float layRows (const PrefsInputs& in, const PrefsLayout& frame, float top, std::vector<PrefsItem>& items)
{
    prefrows::RowWriter w (frame, top, items);
    // Pages 0 to 3 have their own cases. 4 and any other number show the files page, so an
    // unexpected page number still gives rows.
    switch (frame.page)
    {
        case 0: general (w, in, frame); break;
        case 1: input (w, in); break;
        case 2: editing (w, in); break;
        case 3: display (w, in); break;
        default: files (w, in); break;
    }
    // Placed at the cursor like any row, so it has to follow the page's own rows.
    w.footer (versionLine (in.processor));
    return w.used();
}
} // namespace glimmerkey::pianoroll::preferencesmodal
