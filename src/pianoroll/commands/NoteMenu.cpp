/*
 * Turns a pending request into an open note menu and its answer into a command. The press point is
 * resolved to a pitch segment, an LFO and a stacked note, the items are chosen from that and the
 * current selection, and the chosen id goes to notecommands::run with the same resolved context.
 * The pending request, the record of the shown menu and an optional replacement presenter are
 * shared through NoteCommandsState. The on-screen menu is asynchronous: its answer arrives after
 * showPending has returned and reaches the roll through a RollRef, which can come back empty.
 */
#include "pianoroll/commands/NoteMenu.h"

#include "model/NoteData.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenuDoublePress.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "uikit/MenuPlacement.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "prefs/Preferences.h"

#include <algorithm>

namespace glimmerkey::pianoroll::notemenu
{
namespace
{
juce::String counted (int n)
{
    return juce::String (n) + (n == 1 ? " note" : " notes");
}

// The clicked note is checked on its own because it need not be in the selection. Selected ids
// that no longer resolve to a note are skipped.
bool anyPitchContent (const RollContext& context, const model::NoteData* clicked)
{
    if (clicked != nullptr && ! clicked->pitchPoints.empty())
        return true;
    const auto& notes = context.model.notes();
    for (const int id : context.state.selection.notes)
        if (const auto* n = notes.findById (id); n != nullptr && ! n->pitchPoints.empty())
            return true;
    return false;
}

// One ghosted note in the selection is enough, so a mixed selection is labelled "Unghost".
bool anyGhosted (const RollContext& context)
{
    const auto& notes = context.model.notes();
    for (const int id : context.state.selection.notes)
        if (const auto* n = notes.findById (id); n != nullptr && n->ghosted)
            return true;
    return false;
}
} // namespace

// An id that no longer resolves leaves the curve and LFO fields at their defaults, while the
// search for a stacked note still runs.
NoteMenuContext workOut (const RollContext& context, int noteId, float x, float y)
{
    NoteMenuContext out;
    out.noteId = noteId;
    const auto& notes = context.model.notes();
    const auto geometry = context.surface.geometry();
    if (const auto* note = notes.findById (noteId))
    {
        const float left = geometry.beatToX (note->startBeat);
        const float width = geometry.beatToX (note->startBeat + note->lengthBeats) - left;
        // Place along the note, 0 at its start and 1 at its end, the scale the point and LFO times
        // are compared on. A note drawn from x = 100 to 300 and pressed at 150 gives 0.25. A press
        // outside clamps to the nearer end, and a note without width gives 0 instead of a division
        // by zero.
        const double t = width > 0.0f ? juce::jlimit (0.0, 1.0, (double) ((x - left) / width)) : 0.0;
        const auto& points = note->pitchPoints;
        const int count = (int) points.size();
        if (count >= 2)
        {
            // The whole curve is the fallback: a press before the first point or after the last
            // one falls in no segment, and then the segment fields keep their defaults.
            out.pointRangeFirst = 0;
            out.pointRangeLast = count - 1;
            // The earlier segment wins on a shared point: the first pair whose closed span holds t.
            for (int i = 0; i + 1 < count; ++i)
                if (points[(size_t) i].time <= t && t <= points[(size_t) i + 1].time)
                {
                    // With points at 0, 0.5 and 1, a press at exactly 0.5 gives 0 and 1, not 1 and
                    // 2.
                    out.pointRangeFirst = out.segmentFirst = i;
                    out.pointRangeLast = out.segmentLast = i + 1;
                    break;
                }
        }
        else
        {
            // No pair of points exists here, so 0 and 1 need not index real points. wholeNoteRange
            // is what tells this case from a curve with a true first segment.
            out.pointRangeFirst = 0;
            out.pointRangeLast = 1;
            out.wholeNoteRange = true;
        }
        // Both ends of an LFO's span count as inside, and where spans overlap the lowest index
        // wins.
        for (int i = 0; i < (int) note->pitchLfos.size(); ++i)
            if (note->pitchLfos[(size_t) i].startTime <= t && t <= note->pitchLfos[(size_t) i].endTime)
            {
                out.lfoIndex = i;
                break;
            }
    }

    // While the search of a big pile goes on in a job, no stacked note is known to lie underneath.
    const auto stacked = notecommands::stackedDuplicateIds (context);
    std::vector<int> ids;
    if (stacked.has_value())
        for (const auto& n : notes)
            if (stacked->contains (n.id))
                ids.push_back (n.id);
    out.underneathNoteId = ids.empty() ? -1 : hits::stackedNoteAt (geometry, notes, ids, x, y);
    return out;
}

// The note is looked up again by id, so it can be null here. The "LFO...", point-count and colour
// reset items then drop out, and opacity and channel read as 100% and Auto.
juce::PopupMenu build (const RollContext& context, const NoteMenuContext& m)
{
    const auto& state = context.state;
    const auto& selection = state.selection;
    const auto* note = context.model.notes().findById (m.noteId);
    // An empty selection still counts as one note, so the labels read "1 note" and never "0
    // notes".
    const int n = std::max (1, (int) selection.notes.size());
    const auto& commands = context.registries.commands;
    const bool pitchContent = anyPitchContent (context, note);
    const auto& clipboard = notecommands::clipboard (context);
    const auto& own = context.registries.folderStates.get<NoteCommandsState>();

    // An item whose work lives in a row of the command table is offered only when that row is
    // bound, so the menu never offers what would do nothing.
    auto rowItem = [&] (juce::PopupMenu& menu, int id, const juce::String& text, const char* row, bool enabled = true) {
        // An unbound row leaves the item in its place, greyed out, rather than dropping it.
        menu.addItem (id, text, enabled && commands.has (row), false);
    };
    // The keys come from the command table, as the keys run them now.
    auto keyed = [&] (const juce::String& label, std::initializer_list<const char*> rows) {
        return commands.labelWithKeys (context, label, rows);
    };

    juce::PopupMenu menu;
    if (selection.points.size() > 1)
    {
        rowItem (menu, joinPoints, keyed ("Join Points", { "joinPoints" }), "joinPoints");
        menu.addSeparator();
    }
    // The search can return the pressed note itself, which is no other note to select.
    const bool underneath = m.underneathNoteId >= 0 && m.underneathNoteId != m.noteId;
    // Offered while a search too big for the message thread goes on: the removal finds out.
    const auto stacked = notecommands::stackedDuplicateIds (context);
    const bool duplicates = ! stacked.has_value() || ! stacked->empty();
    if (underneath)
        menu.addItem (selectUnderneath, "Select note underneath");
    if (duplicates)
        menu.addItem (removeDuplicates, n == 1 ? "Remove duplicate notes" : "Remove duplicates in selection");
    if (underneath || duplicates)
        menu.addSeparator();

    menu.addItem (deleteNotes, "Delete " + counted (n));
    menu.addSeparator();
    menu.addItem (cut, keyed ("Cut", { "cut" }));
    menu.addItem (copy, keyed ("Copy", { "copy" }));
    menu.addItem (paste, keyed ("Paste", { "paste" }), ! clipboard.empty());
    const juce::String duplicateText = "Duplicate " + juce::String (notecommands::rulerRange (context).has_value() ? "to Ruler Selection" : "After");
    menu.addItem (duplicate, duplicateText);
    menu.addItem (duplicateLinked, duplicateText + "  (Smart-Linked)");
    menu.addSeparator();

    // A press inside an LFO's span swaps the general "LFO..." item for the ones that act on that
    // LFO. Elsewhere on the same note the general item appears.
    if (m.lfoIndex >= 0)
    {
        rowItem (menu, editLfo, "Edit LFO...", "openLFODialog");
        menu.addItem (bakeLfo, "Bake LFO to Points");
        menu.addItem (deleteLfo, "Delete LFO");
        menu.addSeparator();
    }
    else if (note != nullptr)
    {
        rowItem (menu, lfo, keyed ("LFO...", { "lfoDialog" }), "lfoDialog");
        menu.addSeparator();
    }

    // The new and the edit item both depend on the chopDialog row. Their separate ids tell the
    // answer which one was chosen.
    const bool chopOn = note != nullptr && note->chopOn;
    if (! chopOn)
        rowItem (menu, chop, keyed ("Chop...", { "chopDialog" }), "chopDialog");
    else
    {
        rowItem (menu, editChop, "Edit Chop...", "chopDialog");
        menu.addItem (bakeChop, "Bake Chop");
        menu.addItem (deleteChop, "Delete Chop");
    }
    rowItem (menu, saveChopRhythm, "Save as Chop Rhythm...", "saveChopRhythm");
    menu.addSeparator();

    rowItem (menu, quantize, keyed ("Quantize...", { "quantizeDialog" }), "quantizeDialog");
    rowItem (menu, arpeggiate, "Arpeggiate " + counted (n), "arpeggioDialog");
    if (n >= 2)
        rowItem (menu, tune, "Tune " + juce::String (n) + " notes (JI)", "tuneDialog");
    rowItem (menu, unison, keyed ("Detuned Unison...", { "unison" }), "unison");
    menu.addSeparator();

    rowItem (menu, setPitch, "Set Pitch...", "setPitchDialog");
    menu.addItem (copyPitch, "Copy Pitch");
    // A copied pitch of 0 can be pasted; a negative value stands for nothing copied.
    menu.addItem (pastePitch, "Paste Pitch", own.copiedPitch >= 0.0);
    rowItem (menu, simplify, keyed ("Simplify Pitch Points", { "simplify" }), "simplify");
    // The point-count dialog works on this note's own curve alone, so it needs one to thin.
    if (note != nullptr && note->pitchPoints.size() >= 3 && own.openPointSimplifyOnPitch)
        menu.addItem (simplifyPointCount, "Simplify Pitch Points...");
    menu.addItem (vibratoToLfo, "Convert vibrato to LFO", pitchContent);
    menu.addItem (polishTake, "Polish Take", pitchContent);
    menu.addItem (alignNoteOn, keyed ("Align Note-On", { "rebasePitch" }), pitchContent);
    // Without pitch points the three items above stay visible but greyed out, while this one is
    // left out.
    if (pitchContent)
        menu.addItem (convertToMidi, "Convert to Standard MIDI");
    menu.addSeparator();

    rowItem (menu, changeDesign, n == 1 ? juce::String ("Change Design...") : "Change Design (" + juce::String (n) + " notes)...", "changeDesign");
    if (note != nullptr && note->hasCustomColours)
        menu.addItem (resetColour, "Reset Color");

    const double opacityNow = note != nullptr ? note->opacity : 1.0;
    juce::PopupMenu opacityMenu;
    const std::pair<int, double> levels[] = { { opacity100, 1.0 }, { opacity75, 0.75 }, { opacity50, 0.5 }, { opacity25, 0.25 }, { opacity10, 0.1 } };
    // The tick allows a difference under 0.01, so a stored 0.749 still ticks 75%. The levels lie
    // further apart than that, so no two are ticked together, and 0.6 ticks none.
    for (const auto& [id, level] : levels)
        opacityMenu.addItem (id, juce::String (juce::roundToInt (level * 100.0)) + "%", true, std::abs (opacityNow - level) < 0.01);
    opacityMenu.addSeparator();
    opacityMenu.addItem (opacityReset, "Reset to Full", opacityNow < 0.999);
    menu.addSubMenu ("Opacity", opacityMenu);

    // 0 means Auto, which is also what a missing note shows. A fixed channel's item id is
    // channelAuto plus its number, so channel 5 answers with 9105.
    const int channel = note != nullptr ? note->outputChannel : 0;
    juce::PopupMenu channelMenu;
    channelMenu.addItem (channelAuto, "Auto", true, channel == 0);
    channelMenu.addSeparator();
    // Channel 16 carries the roll's own auditions, so it is not offered.
    for (int c = 1; c <= 15; ++c)
        channelMenu.addItem (channelAuto + c, "Channel " + juce::String (c), true, channel == c);
    // A note already set to 16 shows that number in the title, with nothing ticked inside.
    menu.addSubMenu (channel == 0 ? juce::String ("Channel") : "Channel  (" + juce::String (channel) + ")", channelMenu);
    menu.addItem (ghost, (anyGhosted (context) ? "Unghost " : "Ghost ") + counted (n));
    menu.addSeparator();

    const auto& tool = state.tool;
    // "Right-Click Follow" of the camera settings decides whether the item is offered; a note
    // being followed can always be let go.
    const bool following = tool.followMode == 3 && tool.followedNoteId == m.noteId;
    // Without preferences the item is offered, as if the setting were on.
    const auto* preferences = context.services.preferences;
    if (following || preferences == nullptr || preferences->cameraRightClickFollow)
        menu.addItem (follow, following ? "Stop Following Note" : "Follow Note");
    rowItem (menu, saveAsPattern, "Save as Pattern...", "saveAsPattern");
    rowItem (menu, freeTransform, keyed ("Free Transform...", { "toggleFreeTransform" }), "toggleFreeTransform");
    menu.addSeparator();
    menu.addItem (solo, notecommands::soloLabel (context, m.noteId), context.services.processor != nullptr);
    return menu;
}

std::vector<int> itemIds (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    // The true makes the iterator descend into sub-menus, so the opacity and channel ids are
    // found. Separators and sub-menu headers carry id 0, which is also JUCE's answer for a menu
    // closed without a choice, so it must not count as an item.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (const int id = it.getItem().itemID; id != 0)
            ids.push_back (id);
    return ids;
}

void present (const RollContext& context, const juce::PopupMenu& menu, std::function<void (int)> callback)
{
    // Wrapped before the route is chosen, so a replacement presenter and the on-screen menu both
    // answer through the same refusal handling.
    callback = outOfMemory::refusingAnswer (context, std::move (callback));
    auto& own = context.registries.folderStates.get<NoteCommandsState>();
    if (own.present)
    {
        own.present (menu, std::move (callback));
        return;
    }
    // Beside the pointer: the menu is taller than the room below a note low in the window, and
    // one pushed up over the pointer would light the item there and open its sub-menu.
    const auto options = uikit::menuPlacement::besidePoint (menu, juce::Desktop::getMousePosition(), context.hooks.rollComponent(), 2);
    // showMenuAsync is not const, hence the copy. It may go out of scope while the menu is open,
    // because the menu window keeps its own items.
    auto shown = menu;
    shown.showMenuAsync (options, std::move (callback));
}

namespace
{
/** Shows the note menu and keeps it as the shown one until it answers: on screen, a watch passes
    the second press of a right double press on its note on to the roll. */
void presentNoteMenu (const RollContext& context, const PendingNoteMenu& request, const juce::PopupMenu& menu,
                      std::function<void (int)> callback)
{
    auto& own = context.registries.folderStates.get<NoteCommandsState>();
    // The answer callback holds this handle, which keeps the watch listening until the menu
    // answers. It stays empty when a replacement presenter is set, so no desktop-wide listener is
    // added then.
    std::shared_ptr<notemenudoublepress::Watch> watch;
    if (! own.present)
        watch = notemenudoublepress::watch (context, request.noteId, request.pressMs);
    // Recorded before the menu is presented: a presenter that answers within the call would
    // otherwise have its menu marked as open after it had closed.
    own.shown = { true, request.noteId, request.pressMs };
    const std::uint32_t pressMs = request.pressMs;
    present (context, menu, [roll = later::RollRef (context), pressMs, watch, callback = std::move (callback)] (int chosen) mutable {
        // Ends the desktop-wide listening before the chosen command runs.
        watch.reset();
        // The roll may be gone by now, and then there is no record to clear. The press time must
        // match too, so a late answer from an older menu does not mark a newer one as closed.
        if (const auto* c = roll.get())
            if (auto& shown = c->registries.folderStates.get<NoteCommandsState>().shown; shown.pressMs == pressMs)
                shown = {};
        // Comes last, so that if the command opens another note menu, the clearing above cannot
        // wipe its record. It also runs when the roll is gone.
        callback (chosen);
    });
}
} // namespace

bool showPending (const RollContext& context)
{
    auto& pending = context.registries.folderStates.get<NoteCommandsState>().pending;
    if (! pending.armed || pending.noteId < 0)
        return false;
    // One-shot: the request is consumed before the menu is built, so a second call opens nothing.
    const auto request = pending;
    // Cleared through the reference, while request keeps its own copy of the values for the steps
    // below.
    pending = {};
    const auto menuContext = workOut (context, request.noteId, request.x, request.y);
    auto menu = build (context, menuContext);
    presentNoteMenu (context, request, menu,
                     menuCallbacks::forMenu (later::RollRef (context), itemIds (menu),
                                             [menuContext] (const RollContext& c, int chosen) {
                                                 // The context is captured by value because
                                                 // showPending has returned by the time the on-screen
                                                 // menu answers. The command thus gets the segment,
                                                 // LFO and stacked note worked out for the press, not
                                                 // for where the pointer is now.
                                                 notecommands::run (c, menuContext, chosen);
                                             }));
    return true;
}

bool closeShownForDoublePress (const RollContext& context)
{
    auto& own = context.registries.folderStates.get<NoteCommandsState>();
    if (! own.shown.open)
        return false;
    // Cleared before the menu is closed, so a second call returns false even if it comes during
    // the closing.
    own.shown = {};
    // A bound closer replaces the JUCE call, which dismisses all of the application's open popup
    // menus and not just this one.
    if (own.closeShown)
        own.closeShown();
    else
        juce::PopupMenu::dismissAllActiveMenus();
    return true;
}

void bindHooks (const RollContext& context, RollHooks& hooks)
{
    // The hook captures the context by reference, so the context must outlive the hooks it is
    // bound to.
    hooks.showNoteContextMenu = [&context] {
        // The gesture may name a note that has since been deleted, so the id is checked against
        // the model before a request is armed.
        const int id = context.state.gesture.contextMenuTargetId;
        if (id < 0 || context.model.notes().findById (id) == nullptr)
            return;
        const auto at = context.state.hover.mouse;
        // Replaces any request still waiting and takes the same one-shot path as a stored right
        // press. The position is the latest hover point, and the press time is left at its
        // default.
        context.registries.folderStates.get<NoteCommandsState>().pending = { true, id, at.x, at.y };
        showPending (context);
    };
}
} // namespace glimmerkey::pianoroll::notemenu
