/*
 * Routes a press on the stamp panel to the item under it, and gathers what the panel's layout
 * reads from the roll and the preferences. A press lays the panel out afresh, finds its item with
 * hit, then tries a fixed order: window button, collapsed bar, preview switch, tab, header, and
 * last the content of the open tab. Chord choices go straight into the shared StampState, followed
 * by a repaint. Panel and gate drags are only flagged in StampPanelDrag here, with the point they
 * started from. The right press on a custom chord has its own entry, which answers later through a
 * menu callback.
 */
#include "pianoroll/stamps/StampPanelPress.h"

#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/StampAuditionKey.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/PatternListActions.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"
#include "platform/ExternalOpener.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
using Kind = StampPanelItem::Kind;

// Brings the chord choice back into range after the family or chord changed, then renews the
// cached name. With 5 chords an index of 7 becomes 4 and an old -1 becomes 0; a family without
// chords gives -1. The index is settled first because the intervals and the name are read from the
// same state. A chord of three intervals allows inversions 0 to 2, so a 3 left from a larger chord
// drops to 2; an empty chord leaves 0.
void holdChoice (StampState& stamp)
{
    const int count = StampChordChoice::chordCount (stamp.chordFamily, stamp.customChords);
    stamp.chordIndex = count == 0 ? -1 : juce::jlimit (0, count - 1, stamp.chordIndex);
    stamp.inversion = std::min (stamp.inversion, std::max (0, (int) stampChordIntervals (stamp).size() - 1));
    stamp.chordName = currentStampChordName (stamp);
}

// Marks a panel drag as begun and keeps the press point as the reference for the first movement.
// Nothing moves yet, so a plain click on the header leaves the panel in place.
void startPanelDrag (const RollContext& context, const RollPress& press)
{
    auto& drag = context.registries.folderStates.get<StampPanelDrag>();
    drag.panel = true;
    drag.last = press.point();
    context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
}

void togglePreview (const RollContext& context)
{
    auto& stamp = stampStateOf (context);
    stamp.chordPreviewOn = ! stamp.chordPreviewOn;
    // The flag is flipped before this test, so the branch runs on switching off. Switching on
    // starts no sound by itself.
    if (! stamp.chordPreviewOn)
    {
        // The play-along ends with the preview: nothing of the Stamp's own sounds on.
        context.state.audition.mouseAudition = context.state.audition.spaceHeld = false;
        previews::releaseStampHoverNotes (context);
        stopChordAudition (context);
    }
    context.showToast (stamp.chordPreviewOn ? "Chord preview on" : "Chord preview off (the song still plays)", 1600);
}

// Handles an item of the Chords tab. The press counts as taken in every case; kinds without a case
// here leave through the default without a repaint.
bool pressChords (const RollContext& context, const RollPress& press, const StampPanelItem& item)
{
    auto& stamp = stampStateOf (context);
    switch (item.kind)
    {
        case Kind::auditionKey:
            // A second press on the chip ends the capture again. The chip's rectangle is kept with
            // the state, and the roll takes the keyboard focus so that the next key reaches it;
            // JUCE can give focus only to a component that is showing, hence the test.
            stamp.auditionKeyCapture = ! stamp.auditionKeyCapture;
            stamp.auditionKeyChip = item.bounds;
            if (auto* c = context.hooks.rollComponent())
                if (c->isShowing())
                    c->grabKeyboardFocus();
            break;
        case Kind::auditionReset:
            if (auto* prefs = context.services.preferences)
            {
                prefs::PreferenceAccessors (*prefs).setStampAuditionKey ({});
                context.state.panels.warning.show ("Audition key: " + stampAuditionKeyText (stampAuditionKeyPress ({})), "Back to the default.");
            }
            break;
        case Kind::family:
            stamp.chordFamily = item.value;
            // The new family may have fewer chords than the old one, so the kept index and
            // inversion are clamped before anything reads them.
            holdChoice (stamp);
            stamp.settingsChanged = true;
            break;
        case Kind::chord:
            stamp.chordIndex = item.value;
            holdChoice (stamp);
            stamp.settingsChanged = true;
            break;
        case Kind::inversion:
            stamp.inversion = item.value;
            stamp.settingsChanged = true;
            break;
        // The -1 stands for no existing chord; the Edit entry of the custom chord menu passes a
        // real index instead.
        case Kind::create: openCustomChordEditor (context, -1); break;
        case Kind::arp: stamp.arpOn = ! stamp.arpOn; break;
        case Kind::bass: stamp.bassOn = ! stamp.bassOn; break;
        case Kind::bassMode:
            stamp.bassBelow = ! stamp.bassBelow;
            stamp.settingsChanged = true;
            break;
        case Kind::bassInArp: stamp.bassInArp = ! stamp.bassInArp; break;
        case Kind::rate: stamp.arpRate = item.value; break;
        case Kind::octave: stamp.arpOctaves = item.value; break;
        case Kind::timing: stamp.arpTiming = item.value; break;
        case Kind::direction: stamp.arpPattern = item.value; break;
        case Kind::gate:
        {
            // The gate follows the pointer's place along the slider, from the first press on. On a
            // slider 200 px wide, a press 50 px from its left edge gives 0.25, and one 4 px in
            // gives 0.02, which is raised to the floor of 0.05.
            stamp.arpGate = juce::jlimit (0.05, 1.0, (double) ((press.x - item.bounds.getX()) / item.bounds.getWidth()));
            auto& drag = context.registries.folderStates.get<StampPanelDrag>();
            drag.gate = true;
            drag.last = press.point();
            break;
        }
        default: return true;
    }
    context.host.repaintRoll();
    return true;
}
} // namespace

// Preferences may be null: the panel then counts as expanded and no audition key as stored, while
// the key text is still worked out.
StampPanelInputs stampPanelInputs (const RollState&, const RollGeometry& geometry, const RollLayout& layout,
                                   const prefs::Preferences* preferences)
{
    StampPanelInputs in;
    in.rollWidth = (float) geometry.width();
    in.rollHeight = (float) geometry.height();
    in.gridTop = layout.grid.getY();
    in.roomBottom = geometry.statusStripY();
    in.hostArea = panelHostArea (geometry).toFloat();
    in.scale = geometry.uiScale();
    const juce::String stored = preferences != nullptr ? preferences->stampAuditionKey : juce::String();
    in.collapsed = preferences != nullptr && preferences->stampPanelCollapsed;
    in.auditionKeyStored = stored.isNotEmpty();
    in.auditionKeyText = stampAuditionKeyText (stampAuditionKeyPress (stored));
    return in;
}

// Returns the layout by value and built from the current state, so its hit areas match the panel
// as it stands now.
StampPanelLayout currentStampPanel (const RollContext& context)
{
    // Only the Stamp shows the panel. The timer asks on every tick whatever the tool: under any
    // other, the roll's layout and the panel's inputs were worked out for an empty panel.
    if (context.state.tool.tool != toolStamp)
        return {};
    const auto& layout = context.surface.layout();
    return layoutStampPanel (context.state, stampStateOf (context), stampPanelInputs (context.state, context.surface.geometry(), layout,
                                                              context.services.preferences));
}

// Returns true when the press is taken. Empty panel area takes it too, so a click there does not
// fall through to the notes behind; only the pattern list can hand a press back.
bool pressStampPanel (const RollContext& context, const RollPress& press)
{
    auto& stamp = stampStateOf (context);
    // The item found by hit belongs to this layout, so the layout is kept in a local for as long
    // as the item is used.
    const auto panel = currentStampPanel (context);
    const auto* item = panel.hit (press.point());

    // Tested before the collapsed state, because the same button both folds the panel and opens it
    // again.
    if (item != nullptr && item->kind == Kind::windowButton)
    {
        if (auto* prefs = context.services.preferences)
            prefs::PreferenceAccessors (*prefs).setStampPanelCollapsed (! prefs->stampPanelCollapsed);
        context.host.repaintRoll();
        return true;
    }
    // The collapsed bar ends here whatever was hit: a chip steps its choice, backwards with Shift,
    // the switch toggles the preview, and the rest of the bar drags the panel.
    if (panel.collapsed)
    {
        if (item != nullptr && item->kind == Kind::collapsedChip)
        {
            stepStampSelection (stamp, item->value, press.mods.isShiftDown() ? -1 : 1);
            // The chord audition and the chord build's watch follow the new chord from the timer.
            if (! context.host.isRollTimerRunning())
                context.host.startRollTimer (idleTickMs);
            context.host.repaintRoll();
        }
        else if (item != nullptr && item->kind == Kind::previewToggle)
            togglePreview (context);
        else
            startPanelDrag (context, press);
        return true;
    }
    if (item != nullptr && item->kind == Kind::previewToggle)
    {
        togglePreview (context);
        return true;
    }
    if (item != nullptr && item->kind == Kind::tab)
    {
        stamp.panelTab = item->value;
        if (item->value == 1)
        {
            // The library is scanned again on every press on this tab, before the selected pattern
            // is looked up.
            StampLibrary::instance().rescan();
            selectedPatternIndex (stamp);
        }
        context.host.repaintRoll();
        return true;
    }
    if (item != nullptr && item->kind == Kind::header)
    {
        startPanelDrag (context, press);
        return true;
    }
    if (stamp.panelTab == 1)
    {
        // While the save dialog is open, presses on the list are swallowed, so the list does not
        // change beneath it.
        if (saveStampDialogOpen (context))
            return true;
        return item == nullptr || pressPatternList (context, press, panel, *item);
    }
    if (item == nullptr)
        return true;
    return pressChords (context, press, *item);
}

// Opens the menu for a press that meets every condition, and otherwise returns false so that other
// right-press handling can go on. The remembered bounds are tested first, which spares building a
// layout for presses elsewhere.
bool pressCustomChordMenu (const RollContext& context, const RollPress& press)
{
    auto& stamp = stampStateOf (context);
    if (context.state.tool.tool != 5 || ! press.mods.isPopupMenu() || stamp.panelTab != 0
        || stamp.chordFamily != StampChordChoice::customFamily || stamp.panelBounds.isEmpty()
        || ! stamp.panelBounds.contains (press.point()))
        return false;
    const auto panel = currentStampPanel (context);
    const auto* item = panel.hit (press.point());
    // Chips and custom chords share their index, so a value past the end of the list has no chord
    // to edit.
    if (item == nullptr || item->kind != Kind::chord || item->value >= (int) stamp.customChords.chords.size())
        return false;
    // The index is copied out because the menu is answered after this function has returned, when
    // the layout and its item no longer exist. The callback receives a context of its own for the
    // same reason.
    const int index = item->value;
    const auto name = stamp.customChords.chords[(size_t) index].name;
    juce::PopupMenu menu;
    menu.addItem (1, "Edit \"" + name + "\"");
    menu.addItem (2, "Delete \"" + name + "\"");
    notemenu::present (context, menu, menuCallbacks::forMenu (later::RollRef (context), { 1, 2 }, [index] (const RollContext& c, int chosen) {
                           // The list may have changed while the menu was open: a chip that is gone
                           // is neither edited nor deleted.
                           const bool known = juce::isPositiveAndBelow (index, (int) stampStateOf (c).customChords.chords.size());
                           if (chosen == 1 && known)
                               openCustomChordEditor (c, index);
                           else if (chosen == 2)
                               deleteCustomChord (c, index);
                           c.host.repaintRoll();
                       }));
    return true;
}
} // namespace glimmerkey::pianoroll
