/*
 * Answers pointer moves over the roll's chrome: the quick bar, the header band, the ruler, the
 * side buttons, the link panel and the open cards. Each handler tests the point against the
 * laid-out controls, then sets the cursor and usually the one-line hint in the shared hover state.
 * Returning true claims the move; returning false lets further handlers look at it. The quick bar
 * also keeps state between moves, because its slide-outs stay open for a while after the pointer
 * leaves them. The header handler empties the hint before it tests anything, so a handler that
 * sets a hint and passes the move on has to run after it.
 */
#include "pianoroll/tips/ChromeHover.h"

#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/StampAuditionKey.h"
#include "pianoroll/link/LinkPanel.h"
#include "pianoroll/link/LinkPanelLayout.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/paint/ModePills.h"
#include "pianoroll/paint/QuickActionBar.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/stamps/ChordFamilies.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/states/StatesPanelPresses.h"
#include "pianoroll/tips/HeaderTip.h"
#include "pianoroll/tips/ModifierTip.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/instances/InstanceRegistry.h"
#include "processor/triggers/TriggerCue.h"

#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
using Ctx = const RollContext&;
using Move = const RollPress&;
using Cursor = juce::MouseCursor::StandardCursorType;

bool on (Ctx c, const char* id, juce::Point<float> p, int index = 0)
{
    // A control that is absent from the layout, or laid out with no area, counts as not hit, so
    // callers can ask about ids that are not on show at the moment.
    const auto* t = c.surface.layout().find (id, index);
    return t != nullptr && ! t->bounds.isEmpty() && t->bounds.contains (p);
}

bool hand (Ctx c)
{
    // Setting the cursor and returning true go together here, so a handler can end with this call
    // and claim the move in one step.
    c.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return true;
}

bool start (Ctx c, Move)
{
    // Runs on every move and claims none, so the hooks are bound and the modifier tip is current
    // before any control is considered.
    bindModifierTipHooks (c);
    // Only a stopped timer is started, at the idle rate; a running one keeps the rate it has.
    if (! c.host.isRollTimerRunning())
        c.host.startRollTimer (idleTickMs);
    updateModifierTip (c, c.host.currentModifiers());
    return false;
}

bool contextHintReset (Ctx c, Move)
{
    // This is a separate text from controlHint, which the header handler clears for itself.
    c.state.hover.hoverHelp.clear();
    return false;
}

/** The pointer has left a side it opened (flip pair, gear flyout): it fades from now. */
void startLeave (SlideOut& slide, double now) noexcept
{
    // The leave time is stamped once. With a leave noted at 1000 ms, a further move at 1200 ms
    // finds leavePending set and keeps 1000, so wandering outside does not hold the slide open.
    if (slide.open && ! slide.leavePending)
    {
        slide.leavePending = true;
        slide.leaveMs = now;
    }
}

/** Leaving the roll from the flip pair or the gear lets them slide home, as moving off them does. */
void quickBarExit (Ctx c)
{
    auto& bar = c.state.quickBar;
    const double now = (double) c.nowMs();
    startLeave (bar.flipPair, now);
    startLeave (bar.gear, now);
    // Once the pointer is outside the roll no move comes to clear this flag, so the exit does it.
    bar.gearHovered = false;
}

bool quickBar (Ctx c, Move m)
{
    // The order of tests matters: the eight row buttons, the two flip buttons, the flip pair's
    // grace time, the gear of the last row, then the chevron. The first match claims the move. A
    // slide-out is told to leave only after the tests that would keep it open have failed.
    auto& bar = c.state.quickBar;
    const auto p = m.point();
    int row = -1;
    // A docked panel lying over the row buttons hides them from the pointer, so row stays -1
    // there. The loop condition ends the search at the first button hit.
    if (! c.surface.layout().hitsDockedPanel (p.x, p.y, c.state))
        for (int i = 0; i < 8 && row < 0; ++i)
            if (on (c, "quickBarButton", p, i))
                row = i;
    // Moves within the same button change nothing and cost no repaint here. Going from row 2 to
    // row 3 counts as a change; the opacity stays 1 then and drops to 0.5 only when no row button
    // is hit.
    if (row != bar.hoveredButton)
    {
        bar.hoveredButton = row;
        bar.opacity = row >= 0 ? 1.0f : 0.5f;
        c.host.repaintRoll();
    }
    // The clock the slides are advanced by, so a leave is timed as they close.
    const double now = (double) c.nowMs();
    const auto leave = [now] (SlideOut& slide) { startLeave (slide, now); };
    if (row >= 0)
    {
        // Row 6 opens no gear. It lets a gear opened by another row start to leave, and gearRow
        // still names that other row, so its gear can be reached until it is gone.
        if (row != 6)
        {
            bar.gear.open = true;
            // Coming back cancels a leave already under way, so the flyout stays out.
            bar.gear.leavePending = false;
            bar.gearRow = row;
        }
        else
            leave (bar.gear);
        c.state.hover.controlHint = quickBarHoverText (c.state, "quickBarButton", row);
        c.host.repaintRoll();
        return hand (c);
    }
    // Either button of the pair keeps both out, since they share one slide.
    for (int i = 0; i < 2; ++i)
        if (on (c, "quickBarFlip", p, i))
        {
            bar.flipPair.open = true;
            bar.flipPair.leavePending = false;
            c.state.hover.controlHint = quickBarHoverText (c.state, "quickBarFlip", i);
            c.host.repaintRoll();
            return hand (c);
        }
    // Called on every move off the pair, but the time of the first one stands, so the grace period
    // checked next runs from the moment the pointer left.
    leave (bar.flipPair);
    // Just off the pair (crossing the gap between its buttons, say), its hint stays until the
    // second button starts to slide home.
    if (quickBarSlideShown (bar.flipPair, now))
    {
        c.state.hover.controlHint = quickBarHoverText (c.state, "quickBarFlip", 0);
        // Below 0.99 the slide is still moving and needs another frame; from there on it counts as
        // fully out and no repaint is asked for.
        if (bar.flipPair.value < 0.99f)
            c.host.repaintRoll();
        return hand (c);
    }
    // By now the pointer has left the row button, so the row last hovered, kept in gearRow, tells
    // which gear to test. A negative value means there is none.
    if (bar.gearRow >= 0 && on (c, "quickBarGear", p, bar.gearRow))
    {
        bar.gear.open = true;
        bar.gear.leavePending = false;
        bar.gearHovered = true;
        c.state.hover.controlHint = quickBarHoverText (c.state, "quickBarGear", bar.gearRow);
        return hand (c);
    }
    bar.gearHovered = false;
    leave (bar.gear);
    const bool chevron = on (c, "quickBarChevron", p);
    // Repaints only when the pointer crosses the chevron's edge, not on each move over it.
    if (chevron != bar.chevronHovered)
    {
        bar.chevronHovered = chevron;
        c.host.repaintRoll();
    }
    if (chevron)
    {
        c.state.hover.controlHint = c.state.panels.quickBarCollapsed ? "Expand toolbar  |  Show RAMP / LFO / STRUM / JOIN / CHOP / UNISON"
                                                                     : "Collapse toolbar  |  Hide action buttons";
        return hand (c);
    }
    return false;
}

juce::String toolPillText (Ctx c, int tool)
{
    using prefs::ShortcutAction;
    // The text is built anew for each hover because it depends on the user's keys, the right-click
    // preferences and the active chord.
    const auto* keys = c.services.shortcuts;
    const auto& prefs = *c.services.preferences;
    // Without a shortcut registry the letter is empty, and the pill's text then starts with an
    // empty pair of brackets.
    const auto K = [keys] (ShortcutAction a) { return keys != nullptr ? keys->keyLetter (prefs::asInt (a)) : juce::String(); };
    switch (tool)
    {
        case toolPencil:
            return "(" + K (ShortcutAction::toolPencil) + ") Pencil  |  LClick: Draw  |  DblClick: Pitch pt  |  "
                   + (prefs.rightClickMode == 1 ? "RClick: Erase  |  Hold RClick: Menu" : "RDrag: Delete  |  RClick: Menu") + "  |  Esc: Stop all notes";
        // The point tool follows its own right-click preference, rightClickPointsMode, not the
        // rightClickMode that the pencil reads.
        case toolPoint:
            return "(" + K (ShortcutAction::toolPoint) + ") Point  |  DblClick: Add pt  |  Shift: XY snap  |  Drag: Highlight  |  Ctrl+RDrag: Select pts  |  "
                   + (prefs.rightClickPointsMode == 1 ? "RClick: Delete pt  |  Hold RClick: Menu" : "RClick: Menu");
        case toolSelect:
            return "(" + K (ShortcutAction::toolSelect) + ") Select  |  Drag: Select  |  Shift: Add  |  Ctrl+A: All  |  Del: Delete";
        case toolCut:
            return "(" + K (ShortcutAction::toolCut) + ") Cut  |  Drag: Slice  |  Alt: Free  |  Ctrl: delete after  |  Shift: delete before";
        case toolBrush:
            return "(" + K (ShortcutAction::toolBrush) + ") Brush  |  Click+Drag: Paint  |  +RClick: Note lock  |  Ctrl+Q: Reduce pts";
        case toolStamp:
            return "(" + K (ShortcutAction::toolStamp) + ") Stamp [" + chordFamilyName (stampStateOf (c).chordFamily) + " > "
                   + stampStateOf (c).chordName + "]  |  " + stampAuditionKeyText (stampAuditionKeyPress (prefs.stampAuditionKey))
                   + " / Hold Space: Preview active chord  |  Scroll: Chord  |  Ctrl+Scroll: Family  |  Shift+Scroll: Inversion";
        case toolPerform:
            // When no key is assigned to this tool the brackets are left out altogether, in place
            // of an empty pair.
            if (keys != nullptr && keys->hasKey (prefs::asInt (ShortcutAction::toolPerform)))
                return "(" + K (ShortcutAction::toolPerform) + ") Perform  |  Play then click+drag to record sliding pitch";
            return "Perform  |  Play then click+drag to record sliding pitch";
        // A tool number without a text of its own gives an empty hint, though the header still
        // shows the hand over its pill.
        default:
            return {};
    }
}

/** The header band: tool pills, the curve-mode labels beside the grid, the header bar's controls. */
bool header (Ctx c, Move m)
{
    auto& hover = c.state.hover;
    // Cleared before any test, so every way out of this handler that sets no text leaves no stale
    // hint behind.
    hover.controlHint.clear();
    const auto p = m.point();
    const auto& geo = c.surface.geometry();
    const float s = geo.uiScale();
    const auto& layout = c.surface.layout();
    // The tool pills come first and return at once; a negative number means the point is on none
    // of them.
    if (const int tool = layout.transport.buttonAt (p.x, p.y); tool >= 0)
    {
        hover.controlHint = toolPillText (c, tool);
        return hand (c);
    }
    // The labels' column is 50 scaled pixels wide and ends one pixel short of the right edge: at
    // width 1000 and scale 1 it runs from x 949 to 999. It lies beside the grid, below the header
    // band, so it is tested before the band check that would turn it away.
    const float labelsLeft = (float) geo.width() - 1.0f - 50.0f * s;
    const float gridTop = geo.noteGridArea().getY();
    const char* const curveLabels[] = { "Pitch - note pitch bend curve (semitones)", "MPE (X) - Pan / stereo position",
                                        "MPE (Y) - Slide / Timbre (CC74)", "MPE (Z) - Pressure / Aftertouch" };
    if (p.x >= labelsLeft && p.x <= (float) geo.width() - 1.0f)
        for (int i = 0; i < 4; ++i)
        {
            // Each label is 20 scaled pixels tall with an unscaled gap of 2. With the grid top at
            // 100 and scale 1, the first covers y 104 to 124 and the second 126 to 146.
            const float top = gridTop + 4.0f + (20.0f * s + 2.0f) * (float) i;
            if (p.y >= top && p.y <= top + 20.0f * s)
            {
                hover.controlHint = curveLabels[i];
                // The label is only named here: the cursor is left alone and the move goes on to
                // other handlers.
                return false;
            }
        }
    // The header band is the toolbar; the navigation strip and the ruler below it are not.
    if (p.y < 0.0f || p.y >= (float) c.state.header.toolbarHeight || layout.transport.contains (p.x, p.y))
        return false;

    const auto& grid = c.state.grid;
    const auto& scale = c.state.scale;
    const auto& groove = c.state.groove.current;
    const bool hostDrives = c.state.tool.spaceBarDrivesHost;
    const bool otherMode = c.state.tool.playbackMode != 0;
    bool hit = false;
    const auto set = [&] (const char* id, const juce::String& text) {
        if (on (c, id, p))
        {
            // Nothing stops at the first hit, so where two boxes overlap the later call's text
            // replaces the earlier one.
            hover.controlHint = text;
            hit = true;
        }
    };
    // All the calls below run for every move in the band, and each text is built whether or not
    // its control is hit. An expression in a text must therefore hold up wherever the pointer is.
    set ("playbackOff", "Playback Off  |  No MIDI output - mode is remembered, AUTO or TRIGGER re-enables");
    set ("spaceToggle", hostDrives ? "DAW: Space triggers DAW transport (host-dependent)  |  PLUGIN: Space plays in-plugin preview"
                                   : "PLUGIN: Space plays in-plugin preview  |  DAW: Space triggers DAW transport (host-dependent)");
    set ("playbackAuto", "Auto Mode  |  Playback follows DAW transport automatically");
    set ("playbackTrigger", "Trigger Mode  |  Play MIDI notes on your keyboard to start/stop playback from cue points");
    set ("playbackSettings", otherMode ? "Configure Triggers  |  Set up MIDI note cues for trigger mode"
                                       : "Playback Settings  |  Configure start bar and loop count");
    set ("gridSettingsButton", "Grid settings  |  Current: " + gridDivisionLabel (c.state, timeGridOf (c).divisionsPerBeat()));
    // The null check is needed even when the pointer is far from this pill, since the name is read
    // while the text is being built.
    set ("tuningPill", grid.tuningSnap && grid.snapTuning != nullptr
                           ? "Tuning  |  " + grid.snapTuning->name + "  -  click to change"
                           : juce::String ("Tuning  |  just intonation, scales and reference pitch  -  click to open"));
    const bool grooveHit = on (c, "groovePill", p);
    // Swing is held as a fraction and shown as a whole percentage: 0.25 reads as 25%.
    set ("groovePill", groove.isActive() ? "Groove  |  swing " + juce::String (juce::roundToInt (groove.swing * 100.0f)) + "%  -  click to change or remove"
                                         : juce::String ("Groove  |  swing, accent and feel  (Shift+G)"));
    // Over the groove pill these two are not tested, so on any overlap the groove text stands
    // instead of being replaced by a later match.
    if (! grooveHit)
    {
        set ("snappingPill", grid.timeSnap || grid.pitchSnap ? "Snapping  (On)  |  Click to configure" : "Snapping  (Off)  |  Click to configure");
        // The lock shows only together with the highlight; with the highlight off the text says
        // Off, whatever the lock is.
        set ("scalePill", scale.highlight && scale.lock ? "Scale Lock  (On)  |  Click to configure"
                          : scale.highlight              ? "Scale Highlight  (On)  |  Click to configure"
                                                         : "Scale Highlight  (Off)  |  Click to configure");
    }
    // The band claims the move even between controls, and resets the cursor there so that a hand
    // from the last control does not linger.
    c.host.setRollCursor (hit ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    return true;
}

/** The ruler's rows above the grid, right of the keys. */
bool inRulerBand (Ctx c, juce::Point<float> p)
{
    // The band ends just above the grid's top edge: with the top at 100 and a ruler height of 24
    // it takes y from 76 up to, but not including, 100. A point at exactly 100 belongs to the
    // grid.
    const auto& geo = c.surface.geometry();
    const float gridTop = geo.noteGridArea().getY();
    return p.y >= gridTop - (float) c.state.header.rulerHeight && p.y < gridTop && p.x >= (float) geo.keyboardWidth();
}

/** In Trigger mode, a cue's start in the ruler band: the open trigger setup's cues, else the
    processor's. */
bool hoverTriggerCue (Ctx c, juce::Point<float> p)
{
    const auto& geo = c.surface.geometry();
    if (c.state.tool.playbackMode != 1 || ! inRulerBand (c, p))
        return false;
    // The pointer refers either to the open dialog's own list or to the local copy beside it. That
    // copy is declared at this level so that it outlives the branch that fills it.
    const std::vector<processor::TriggerCue>* cues = nullptr;
    std::vector<processor::TriggerCue> processorCues;
    if (const auto* dialog = triggerPanel::triggerDialog (c))
        cues = &dialog->cues;
    else if (c.services.processor != nullptr)
    {
        processorCues = processor::sketchFacet (c.services.processor)->triggerCues();
        cues = &processorCues;
    }
    // With neither a trigger dialog nor a processor there are no cues to look at.
    if (cues == nullptr)
        return false;
    // A cue answers within less than 10 pixels on either side: one drawn at x 200 takes 191 to
    // 209. If two are in reach, the earlier in the list wins. The hint counts from 1, so index 0
    // reads as Cue 1.
    for (std::size_t i = 0; i < cues->size(); ++i)
        if (std::abs (p.x - geo.beatToX ((*cues)[i].beat)) < 10.0f)
        {
            c.state.hover.controlHint = "Cue " + juce::String ((int) i + 1) + "  |  Click to select, drag to move start point";
            return true;
        }
    return false;
}

/** After the header: the time selection's clear button, the trigger cues, the transport strip, the side buttons,
    the states panel, the shortcuts panel's button, the grid's corner button, the keyboard banner. */
bool headerControls (Ctx c, Move m)
{
    const auto p = m.point();
    auto& panels = c.state.panels;
    if (on (c, "timeSelectionClose", p))
    {
        c.state.hover.controlHint = "Time selection  |  Click: clear it";
        c.host.repaintRoll();
        return hand (c);
    }
    if (hoverTriggerCue (c, p))
        return hand (c);
    // The header handler names the tool pills and lets go of the rest of the strip; here the
    // remaining parts of it get the hand, without a hint.
    if (c.surface.layout().transport.contains (p.x, p.y))
        return hand (c);
    {
        // Round glyph buttons without a word on them: the strip names each while no side panel
        // is open; they take a press either way, so they show the hand either way.
        const bool sidePanelOpen = panels.statesPanelOpen || panels.auditionPanelOpen || panels.linkPanelOpen;
        const std::pair<const char*, const char*> sideButtons[] = {
            { "statesButton", "States  |  Click: the sketch's saved states - log a version of it, switch between them" },
            { "linkButton", "Link  |  Click: the other Glimmerkeys in this DAW - follow one, copy its notes" },
            { "helpButton", "Help  |  Click: the Quick Start card - tips, shortcuts, display settings" },
        };
        for (const auto& [id, hint] : sideButtons)
            if (on (c, id, p))
            {
                if (! sidePanelOpen)
                {
                    c.state.hover.controlHint = hint;
                    c.host.repaintRoll();
                }
                return hand (c);
            }
    }
    if (statesPanel::hoverStatesPanel (c, m))
        return true;
    if (on (c, "helpCustomize", p) || on (c, "keyboardBanner", p))
        return hand (c);
    const auto& geo = c.surface.geometry();
    const float s = geo.uiScale();
    const auto grid = geo.noteGridArea();
    // This button's hit box is worked out from the grid's lower left corner, not looked up by id.
    // With scale 1, grid left at 60 and bottom at 500, it covers x 66 to 84 and y 475 to 495.
    if (juce::Rectangle<float> (grid.getX() + 6.0f * s, grid.getBottom() - 18.0f * s - 6.0f * s - s, 18.0f * s, 20.0f * s).contains (p))
        return hand (c);
    return false;
}

/** The link panel's rows: EDIT explains itself in the header tip, the preview invites a drag. */
bool linkPanelRows (Ctx c, Move m)
{
    if (! c.state.panels.linkPanelOpen || ! linkPanel::linkPanelAvailable (c))
        return false;
    auto& registry = processor::InstanceRegistry::instance();
    const auto self = linkPanel::selfOf (c);
    // With no other instance there are no rows to test, so the move passes on.
    if (registry.otherInstanceCount (self) == 0)
        return false;
    const auto list = registry.otherInstances (self);
    const auto linkSource = processor::sketchFacet (c.services.processor)->linkSource();
    const auto& st = c.registries.folderStates.get<LinkPanelState>();
    // The layout is computed again on each move from the instance count, the scroll offset and
    // whether a link exists, so the boxes tested match the current state.
    const auto l = linkPanelLayout (c.surface.geometry(), (int) list.size(), st.offset, linkSource != nullptr);
    const auto p = m.point();
    if (l.close.contains (p))
        return hand (c);
    // Counts panel rows, not list entries. The caller's own entry is skipped before the increment,
    // so a list of A, the caller and B gives A row 0 and B row 1.
    int k = 0;
    for (const auto& info : list)
    {
        if (info.isCaller)
            continue;
        if (l.editButton (k).contains (p))
        {
            // The title tells whether this row is the one linked now, by comparing its instance
            // with the link source.
            setHeaderTip (c, l.editButton (k), info.instance == linkSource ? "Editing this instance" : "Edit this instance",
                          "Edit this instance's notes here. While editing, they play through this instance.", "TIP: Click again to switch back.");
            return hand (c);
        }
        if (l.synthButton (k).contains (p) || juce::Rectangle<float> (l.panel.getX() + 20.0f, l.rowTop (k) + 20.0f, 20.0f, 16.0f).contains (p))
            return hand (c);
        // A box of 68 by 44 pixels inside the row takes the dragging hand instead of the pointing
        // one.
        if (juce::Rectangle<float> (l.panel.getX() + 208.0f, l.rowTop (k) + 6.0f, 68.0f, 44.0f).contains (p))
        {
            c.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
            return true;
        }
        ++k;
    }
    return false;
}

bool synthSwapCard (Ctx c, Move m)
{
    // While the card is open it claims every move, on its buttons or off them, so the controls
    // beneath it do not react.
    if (! c.state.overlays.synthSwap.open)
        return false;
    const auto p = m.point();
    c.host.setRollCursor (on (c, "synthSwapConfirm", p) || on (c, "synthSwapCancel", p) ? juce::MouseCursor::PointingHandCursor
                                                                                          : juce::MouseCursor::NormalCursor);
    return true;
}

/** The Set Pitch panel takes every move while open: the hand over its five buttons. */
bool setPitchPanelHover (Ctx c, Move m)
{
    if (! isModalOpen (c.state, "setPitch"))
        return false;
    const auto& geo = c.surface.geometry();
    // The boxes are derived from the roll's present size and scale on each move, so they follow a
    // resize while the panel is open.
    const auto l = setPitchPanel::layoutFor (geo.width(), geo.height(), geo.uiScale());
    const auto p = m.point();
    bool onButton = false;
    for (const auto& r : { l.close, l.cancel, l.apply, l.noteMode, l.frequencyMode })
        onButton = onButton || r.contains (p);
    c.host.setRollCursor (onButton ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    c.host.repaintRoll();
    return true;
}

bool mpeDefaultsAndStretch (Ctx c, Move)
{
    // The two modals share one handler because both need the same: the plain cursor, a repaint,
    // and no move reaching what lies behind them.
    if (! isModalOpen (c.state, "mpeDefaults") && ! isModalOpen (c.state, "stretchBpm"))
        return false;
    c.host.setRollCursor (juce::MouseCursor::NormalCursor);
    c.host.repaintRoll(); // both light their buttons under the pointer
    return true;
}

/** The keys' resize grip. */
bool keyboardGrip (Ctx c, Move m)
{
    if (! c.surface.layout().hitsKeyboardResizeGrip (m.x, m.y, c.state.panels.expression.expressionTab))
        return false;
    c.state.hover.controlHint = "Drag: resize key column  |  Double-click: auto-fit";
    c.host.setRollCursor (juce::MouseCursor::LeftRightResizeCursor);
    return true;
}

/** The ruler-sound chip: says whether the ruler plays what lies under it. */
bool rulerSound (Ctx c, Move m)
{
    if (! on (c, "rulerSound", m.point()))
        return false;
    // The preference is read at each move, so after a toggle the next move shows the new state.
    c.state.hover.controlHint = juce::String ("Hear the ruler: ") + (c.services.preferences->rulerSound ? "ON" : "OFF")
                                + "  |  Click: toggle  |  Drag the ruler to hear what's under it  |  Alt+Right-drag the grid: hear any moment";
    c.host.repaintRoll();
    return hand (c);
}

/** The ruler band gives the hand; the tools after it may set another cursor. */
bool rulerBand (Ctx c, Move m)
{
    if (inRulerBand (c, m.point()))
        c.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return false;
}
} // namespace

void registerChromeHover (RollRegistries& r)
{
    // Handlers are bound by name. The quick bar needs an exit handler besides its move handler,
    // because leaving the roll from a slide-out brings no further move that could start its leave.
    r.hover.bindMove ("start", start);
    r.hover.bindMove ("contextHintReset", contextHintReset);
    r.hover.bindMove ("quickBar", quickBar);
    r.hover.bindExit ("quickBarSlides", quickBarExit);
    r.hover.bindMove ("header", header);
    r.hover.bindMove ("headerControls", headerControls);
    r.hover.bindMove ("linkPanelRows", linkPanelRows);
    r.hover.bindMove ("synthSwapCard", synthSwapCard);
    r.hover.bindMove ("setPitchPanel", setPitchPanelHover);
    r.hover.bindMove ("mpeDefaultsAndStretch", mpeDefaultsAndStretch);
    r.hover.bindMove ("rulerSound", rulerSound);
    r.hover.bindMove ("rulerBand", rulerBand);
    r.hover.bindMove ("keyboardGrip", keyboardGrip);
}
} // namespace glimmerkey::pianoroll
