#include "pianoroll/commands/RightPress.h"

#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/GridLanePresses.h"

#include "model/NoteSequence.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/PaintStrokes.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/notes/QuickDelete.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <algorithm>

namespace glimmerkey::pianoroll::rightpress
{
namespace
{
constexpr const char* multiNoteMenu = "multiNote";

/** Whether the press lies inside the box of the selected notes, their bends included. */
bool insideSelectionBounds (const RollContext& context, float x, float y)
{
    const auto& notes = context.model.notes();
    const auto geometry = context.surface.geometry();
    double start = 1.0e300, end = -1.0e300, low = 1.0e300, high = -1.0e300;
    for (const int id : context.state.selection.notes)
        if (const auto* n = notes.findById (id))
        {
            start = std::min (start, n->startBeat);
            end = std::max (end, n->startBeat + n->lengthBeats);
            double lo = n->noteNumber, hi = n->noteNumber;
            for (const auto& p : n->pitchPoints)
            {
                lo = std::min (lo, n->noteNumber + p.pitch);
                hi = std::max (hi, n->noteNumber + p.pitch);
            }
            low = std::min (low, lo);
            high = std::max (high, hi);
        }
    if (start > end)
        return false;
    const float top = geometry.noteRowToY ((int) std::ceil (high));
    const float bottom = geometry.noteRowToY ((int) std::floor (low)) + geometry.rowHeight();
    return x >= geometry.beatToX (start) && x <= geometry.beatToX (end) && y >= top && y <= bottom;
}

void showGhostMenu (const RollContext& context, int ghostId)
{
    juce::PopupMenu menu;
    menu.addItem (unghostNote, "Unghost Note");
    menu.addItem (deleteGhost, "Delete Note");
    notemenu::present (context, menu, menuCallbacks::forMenu (later::RollRef (context), { unghostNote, deleteGhost },
                                                              [ghostId] (const RollContext& c, int chosen) {
                                                                  runGhostItem (c, ghostId, chosen);
                                                              }));
}

/** The Point tool's answer to a right press while several pitch points are selected: one item
    that joins them, named with the key that does the same. */
void showJoinPointsMenu (const RollContext& context)
{
    const auto* shortcuts = context.services.shortcuts;
    const auto key = shortcuts != nullptr ? shortcuts->keyLetter ((int) prefs::ShortcutAction::quickJoin) : juce::String();
    juce::PopupMenu menu;
    menu.addItem (joinSelectedPoints, key.isEmpty() ? juce::String ("Join Points") : "Join Points (" + key + ")");
    notemenu::present (context, menu, menuCallbacks::forMenu (later::RollRef (context), { joinSelectedPoints },
                                                              [] (const RollContext& c, int) {
                                                                  c.model.syncNotes();
                                                                  c.registries.commands.perform (c, "joinPoints");
                                                                  c.host.repaintRoll();
                                                              }));
}

void showMultiNoteMenu (const RollContext& context, int noteId, float x, float y)
{
    auto menu = context.registries.menus.build (multiNoteMenu, context, RollMenuRequest { x, y, noteId, -1 });
    // The items carry their own actions (each holds the roll weakly); the answer itself is unused.
    notemenu::present (context, menu, [] (int) {});
}

/** A right press on a pitch point. In the quick-delete mode it arms the point: a tap deletes it, a
    hold opens its menu, and the selection stays as it is. Otherwise the point joins (or becomes)
    the selection and its menu opens at the release. False when no point lies under the press. */
bool pressPitchPoint (const RollContext& context, const RollPress& press)
{
    const auto point = curveGeometry::pointAt (context, press.x, press.y);
    if (! point.isValid())
        return false;
    auto& quick = context.registries.folderStates.get<QuickDeleteState>();
    context.registries.folderStates.get<NoteCommandsState>().pending = {};
    if (context.services.preferences != nullptr && context.services.preferences->rightClickPointsMode == 1)
    {
        quick.pointArmed = true;
        quick.pointNoteId = point.noteId;
        quick.pointIndex = point.index;
        quick.pointX = press.x;
        quick.pointY = press.y;
        quick.pointPressMs = context.nowMs();
    }
    else
    {
        auto& selection = context.state.selection;
        if (! selection.points.contains (point.noteId, point.index))
        {
            selection.clearPoints();
            selection.segments.clear();
            selection.points.insert (point.noteId, point.index);
        }
        selection.primaryId = point.noteId;
        quick.pointMenuPending = true;
        quick.pointMenuNoteId = point.noteId;
        quick.pointMenuIndex = point.index;
        quick.pointMenuX = press.x;
        quick.pointMenuY = press.y;
    }
    context.host.repaintRoll();
    return true;
}

/** The tools whose right press opens a pitch point's menu, or off the notes removes the camera
    point nearest it. */
bool takesToolRightPress (int tool) noexcept
{
    return tool == toolPencil || tool == toolBrush || tool == toolSelect || tool == toolPoint || tool == toolPerform;
}

/** A multi-note item's action: runs on the selection as it is when chosen, while the roll exists. */
std::function<void()> onSelection (const RollContext& context, std::function<void (const RollContext&, std::vector<int>)> act)
{
    return [roll = later::RollRef (context), act = std::move (act)] {
        const auto* c = roll.get();
        if (c == nullptr || keyedits::heldByDrag (*c))
            return;
        c->model.syncNotes();
        std::vector<int> ids;
        for (const int id : c->state.selection.notes)
            if (c->model.notes().findById (id) != nullptr)
                ids.push_back (id);
        act (*c, std::move (ids));
        c->host.repaintRoll();
    };
}
} // namespace

void runGhostItem (const RollContext& context, int noteId, int chosen)
{
    context.model.syncNotes();
    if (context.model.notes().findById (noteId) == nullptr)
        return;
    auto& selection = context.state.selection;
    if (chosen != unghostNote)
        context.hooks.flashNotes ({ noteId });
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        if (chosen == unghostNote)
            sequence.setNoteGhosted (noteId, false);
        else
            sequence.removeNote (noteId);
        return true;
    });
    if (chosen == unghostNote)
    {
        context.state.selection.clear();
        selection.notes.insert (noteId);
        selection.primaryId = noteId;
    }
    else
    {
        selection.notes.erase (noteId);
        if (selection.primaryId == noteId)
            selection.primaryId = -1;
    }
    context.host.repaintRoll();
}

bool press (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isPopupMenu() || press.mods.isLeftButtonDown())
        return false;
    // The Stamp tool's right press re-chords and erases: that is the stamp folder's.
    if (context.state.tool.tool == toolStamp)
        return false;
    auto& selection = context.state.selection;
    auto& own = context.registries.folderStates.get<NoteCommandsState>();
    auto& pending = own.pending;
    own.rightPressClearedSelection = false;
    // The Point tool's points come before the notes they lie on.
    if (context.state.tool.tool == toolPoint && pressPitchPoint (context, press))
        return true;
    // Off a point, the Point tool offers to join the points picked so far, and keeps them picked.
    if (context.state.tool.tool == toolPoint && context.state.tool.expressionLaneInEdit == 0 && selection.points.size() >= 2)
    {
        showJoinPointsMenu (context);
        return true;
    }
    int noteId = hits::noteIdAt (context, press.x, press.y);
    // Under a pitch LFO the plain curve can lie well away from the wobble drawn over it: a press
    // near that curve is a press on its note.
    if (noteId < 0)
        if (const auto segment = hits::lfoSegmentAt (context, press.x, press.y); segment.isValid())
            if (const auto* under = context.model.notes().findById (segment.noteId); under != nullptr && ! under->ghosted)
                noteId = segment.noteId;

    if (noteId < 0)
    {
        const int ghostId = hits::noteIdAt (context, press.x, press.y, false, true);
        if (const auto* ghost = context.model.notes().findById (ghostId); ghost != nullptr && ghost->ghosted)
        {
            showGhostMenu (context, ghostId);
            return true;
        }
    }

    const bool many = selection.notes.size() >= 2;
    if (many && noteId >= 0
        && (selection.notes.contains (noteId) || insideSelectionBounds (context, press.x, press.y)))
    {
        showMultiNoteMenu (context, *selection.notes.begin(), press.x, press.y);
        return true;
    }

    // A lane point under the press is erased whatever is selected: the points sit above their
    // notes, on empty grid, and the note whose curve is edited is always selected.
    const int laneKind = gridlanes::curveKindOfLane (context.state.tool.expressionLaneInEdit);
    const bool onLanePoint = laneKind >= 0 && gridlanes::pointAt (context, laneKind, press.x, press.y).noteId >= 0;

    // Off the notes, whatever the tool, a right press first lets go of the selected notes; a
    // right drag from here erases the notes it crosses.
    if (noteId < 0 && ! onLanePoint && ! selection.notes.empty())
    {
        own.rightPressClearedSelection = true;
        selection.clear();
        pending = {};
        paintstrokes::armEraser (context);
        context.host.repaintRoll();
        return true;
    }

    if (rightPressGridLanes (context, press))
        return true;
    // With the drawing tools a pitch point under the press takes it before the note it lies on
    // (the Point tool's points went first of all, above).
    if (laneKind < 0 && takesToolRightPress (context.state.tool.tool) && pressPitchPoint (context, press))
        return true;
    // The Cut and Camera tools' right press removes the camera point nearest it (Camera tool
    // only), else it only lets go of the selection.
    if (! takesToolRightPress (context.state.tool.tool))
    {
        if (camerapath::removeAt (context, press))
            return true;
        context.state.selection.clear();
        pending = {};
        context.host.repaintRoll();
        return true;
    }

    if (noteId < 0)
    {
        own.rightPressClearedSelection = selection.primaryId >= 0 || ! selection.points.empty() || ! selection.segments.empty();
        context.state.selection.clear();
        pending = {};
        // Off the notes, the camera path's point nearest the press goes first.
        if (camerapath::removeNearest (context, press))
            return true;
        // A right drag from here erases the notes it crosses.
        paintstrokes::armEraser (context);
        context.host.repaintRoll();
        return true;
    }

    if (! selection.notes.contains (noteId))
    {
        context.state.selection.clear();
        selection.notes.insert (noteId);
        selection.primaryId = noteId;
    }
    // "Quick delete" right clicks: a tap deletes the note, a hold opens its menu (at the release).
    if (context.services.preferences != nullptr && context.services.preferences->rightClickMode == 1)
    {
        auto& quick = context.registries.folderStates.get<QuickDeleteState>();
        quick.noteArmed = true;
        quick.noteId = noteId;
        quick.noteX = press.x;
        quick.noteY = press.y;
        quick.notePressMs = context.nowMs();
        pending = {};
    }
    else
        pending = { true, noteId, press.x, press.y, context.nowMs() };
    context.host.repaintRoll();
    return true;
}

void registerMultiNoteSections (RollRegistries& r)
{
    r.menus.add (multiNoteMenu, "clipboard", [] (const RollContext& context, const RollMenuRequest&, juce::PopupMenu& menu) {
        const int n = (int) context.state.selection.notes.size();
        menu.addItem ("Delete " + juce::String (n) + " notes", onSelection (context, [] (const RollContext& c, std::vector<int> ids) {
                          notecommands::run (c, NoteMenuContext {}, notemenu::deleteNotes);
                          (void) ids;
                      }));
        // With a range drawn on the ruler the copies keep their places from its start.
        menu.addItem ("Copy  (Ctrl+C)", onSelection (context, [] (const RollContext& c, std::vector<int> ids) {
                          notecommands::copyToClipboard (c, ids, notecommands::rulerRange (c));
                      }));
        menu.addItem ("Cut  (Ctrl+X)", onSelection (context, [] (const RollContext& c, std::vector<int> ids) {
                          notecommands::copyToClipboard (c, ids, notecommands::rulerRange (c));
                          notecommands::run (c, NoteMenuContext {}, notemenu::deleteNotes);
                      }));
        juce::PopupMenu::Item paste ("Paste  (Ctrl+V)");
        paste.setEnabled (! notecommands::clipboard (context).empty());
        paste.setAction (onSelection (context, [] (const RollContext& c, std::vector<int>) {
            notecommands::run (c, NoteMenuContext {}, notemenu::paste);
        }));
        menu.addItem (std::move (paste));
    });
    r.menus.add (multiNoteMenu, "ghost", [] (const RollContext& context, const RollMenuRequest&, juce::PopupMenu& menu) {
        const auto& notes = context.model.notes();
        bool anyGhosted = false;
        for (const int id : context.state.selection.notes)
            if (const auto* n = notes.findById (id); n != nullptr && n->ghosted)
                anyGhosted = true;
        const int n = (int) context.state.selection.notes.size();
        menu.addItem ((anyGhosted ? "Unghost " : "Ghost ") + juce::String (n) + " notes",
                      onSelection (context, [] (const RollContext& c, std::vector<int>) {
                          notecommands::run (c, NoteMenuContext {}, notemenu::ghost);
                      }));
    });
}
} // namespace glimmerkey::pianoroll::rightpress
