/*
 * Builds and shows the menu for one LFO and carries out the chosen item. Edit cancels any open
 * generator, finds the LFO's record and the points it spans, then opens the matching session; for
 * lane LFOs the dialog is then loaded with the record's settings. Bake and Delete change the note
 * sequence inside one keyedits::asOneStep, and changes to a note's LFOs are passed on to its smart
 * copies in that same step. The LFO is named by owner id and index alone, so each path looks it up
 * afresh. The roll's note copy is synced and the roll repainted last.
 */
#include "pianoroll/lfogen/LfoMenus.h"

#include "dialogs/lfo/LFODialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/sessions/RollSessions.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>

namespace glimmerkey::pianoroll::lfoMenus
{
namespace
{
using model::AutomationPoint;

/** The span of points a lane LFO covers: its anchors when both are valid, else the last points at
    or before its range ends (first and last point when none qualifies). */
std::pair<int, int> laneSpanOf (const std::vector<AutomationPoint>& points, int anchor0, int anchor1, double t0, double t1)
{
    // Valid anchors win over times. An empty curve gives 0 and -1, a span with no points in it.
    const int n = (int) points.size();
    if (anchor0 >= 0 && anchor1 >= 0 && anchor0 < n && anchor1 < n)
        return { anchor0, anchor1 };
    int first = 0, last = n - 1;
    // There is no break, so the last point that qualifies wins. With points at 0, 0.25, 0.5 and 1
    // and a range of 0.3 to 0.6, the span is 1..2: the start falls back to the point before it,
    // unlike in editPitch.
    for (int i = 0; i < n; ++i)
        if (points[(size_t) i].time <= t0 + 0.001)
            first = i;
    for (int i = 0; i < n; ++i)
        if (points[(size_t) i].time <= t1 + 0.001)
            last = i;
    return { first, last };
}

// A template because expression and CC lane LFOs are separate record types that share these field
// names.
template <typename Lfo>
model::PitchLfo generatorSettingsOf (const Lfo& l, bool ccLane)
{
    model::PitchLfo p;
    // A CC lane LFO keeps its range in beats while the generator works on a span of 0..1, so the
    // whole span is given here. An expression LFO's times are already fractions of the note.
    p.startTime = ccLane ? 0.0 : l.startTime;
    p.endTime = ccLane ? 1.0 : l.endTime;
    // A stored value of 0.75 becomes 3 semitones and 0.5 becomes 0. Depth and cycles are passed on
    // unscaled.
    p.startPitch = l.startValue * 12.0 - 6.0;
    p.endPitch = l.endValue * 12.0 - 6.0;
    p.cycles = l.cycles;
    p.depth = l.depth;
    p.tied = l.tied;
    p.perpendicular = l.perpendicular;
    p.shapePoints = l.shapePoints;
    p.depthPoints = l.depthPoints;
    p.speedPoints = l.speedPoints;
    return p;
}

// The reference points into the note passed in, so the note must outlive it; the callers pass a
// local copy.
std::vector<AutomationPoint>& curveOfType (model::NoteData& note, int type)
{
    return type == 0 ? note.pressurePoints : type == 1 ? note.slidePoints : note.panPoints;
}

// The type numbers must match curveOfType, or a bake would read one curve and write another.
void setCurveOfType (model::NoteSequence& sequence, int id, int type, const std::vector<AutomationPoint>& points)
{
    if (type == 0)
        sequence.setPressurePoints (id, points);
    else if (type == 1)
        sequence.setSlidePoints (id, points);
    else
        sequence.setPanPoints (id, points);
}

// Syncs first, so that the index is checked against the notes as they are in the model now.
void editPitch (RollSessions& sessions, const RollContext& context, int noteId, int index)
{
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr || index < 0 || index >= (int) note->pitchLfos.size())
        return;
    const auto& lfo = note->pitchLfos[(size_t) index];
    const auto& P = note->pitchPoints;
    int first = 0, last = (int) P.size() - 1;
    // Takes the first point at or after the LFO's start and, below, the last at or before its end,
    // so the span stays within the LFO's range. With points at 0, 0.25, 0.75 and 1 and a range of
    // 0.25 to 0.75, that is 1..2. The 0.001 absorbs rounding in stored times. If no point
    // qualifies, that side keeps the curve's own end.
    for (int i = 0; i < (int) P.size(); ++i)
        if (P[(size_t) i].time >= lfo.startTime - 0.001)
        {
            first = i;
            break;
        }
    for (int i = (int) P.size() - 1; i >= 0; --i)
        if (P[(size_t) i].time <= lfo.endTime + 0.001)
        {
            last = i;
            break;
        }
    lfoSpanSession::open (sessions, context, noteId, first, last, {}, index);
}

void editExpression (RollSessions& sessions, const RollContext& context, int noteId, int index)
{
    context.model.syncNotes();
    const auto* shown = context.model.notes().findById (noteId);
    if (shown == nullptr || index < 0 || index >= (int) shown->expressionLfos.size())
        return;
    // The note and the LFO are copied because opening the session starts a preview, which may
    // change the roll's notes, and the LFO's settings are still read after that.
    auto note = *shown;
    const auto lfo = note.expressionLfos[(size_t) index];
    const auto& points = curveOfType (note, lfo.type);
    if (points.empty())
        return;
    // The LFO's type counts from 0 and the session's laneType from 1, hence the shift below: slide
    // goes from 1 to 2, and a type of 2 or more opens pan as 3.
    const auto [first, last] = laneSpanOf (points, lfo.startAnchor, lfo.endAnchor, lfo.startTime, lfo.endTime);
    // The LFO stays in the model (and so in the undo step's "before"); the session leaves it out
    // of its previews, Cancel shows it again and Apply replaces it.
    if (auto* dialog = lfoLaneSession::openOnExpression (sessions, context, noteId, std::min (lfo.type, 2) + 1, first, last, index))
        dialog->loadSettings (generatorSettingsOf (lfo, false));
}

void editCcLane (RollSessions& sessions, const RollContext& context, int laneId, int index)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    // Held in a local, so that the iterator and the points read through it stay valid until the
    // function returns.
    const auto lanes = sequence->copyCCLanes();
    const auto it = std::find_if (lanes.begin(), lanes.end(), [laneId] (const auto& l) { return l.laneId == laneId; });
    if (it == lanes.end() || index < 0 || index >= (int) it->lfos.size())
        return;
    const auto lfo = it->lfos[(size_t) index];
    const auto [first, last] = laneSpanOf (it->points, lfo.startAnchor, lfo.endAnchor, lfo.startTime, lfo.endTime);
    // No dialog comes back when the session refuses the span, for example one shorter than 0.01
    // beat; then there is nothing to load.
    if (auto* dialog = lfoLaneSession::openOnCcLane (sessions, context, laneId, first, last, index))
        dialog->loadSettings (generatorSettingsOf (lfo, true));
}

// Works from a copy of the note taken before the step. The lambda holds that copy by reference, so
// the step has to run before this function returns.
void bakeExpression (const RollContext& context, int noteId, int index)
{
    auto* sequence = context.model.model();
    const auto note = sequence != nullptr ? sequence->findNote (noteId) : std::nullopt;
    if (! note || index < 0 || index >= (int) note->expressionLfos.size())
        return;
    const auto& lfo = note->expressionLfos[(size_t) index];
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        // An LFO that has no generated points leaves the curve as it is, but its record is still
        // removed.
        if (! lfo.generatedPoints.empty())
        {
            auto copy = *note;
            const auto& curve = curveOfType (copy, lfo.type);
            std::vector<AutomationPoint> baked;
            // Points before the range, the generated ones, then points after it: this order keeps
            // the times ascending. For a range of 0.25 to 0.5 over points at 0, 0.25, 0.5 and 1,
            // only 0 and 1 are kept. The 1e-4 margin drops points lying on the range's ends, which
            // would otherwise sit beside generated points at the same time.
            for (const auto& p : curve)
                if (p.time < lfo.startTime - 1e-4)
                    baked.push_back (p);
            baked.insert (baked.end(), lfo.generatedPoints.begin(), lfo.generatedPoints.end());
            for (const auto& p : curve)
                if (p.time > lfo.endTime + 1e-4)
                    baked.push_back (p);
            setCurveOfType (s, noteId, lfo.type, baked);
        }
        s.removeExpressionLfo (noteId, index);
        // Comes after both the new curve and the removal, so the copies receive the finished
        // state.
        s.propagateToGroup (noteId); // the note's smart copies take the bake with it
        return true;
    });
}

// Unlike bakeExpression, this checks the index and reads the LFO inside the step, on the lane
// being changed. The flag tells asOneStep whether anything was baked; it stays false when the
// index names no LFO.
void bakeCcLane (const RollContext& context, int laneId, int index)
{
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        bool baked = false;
        s.changeCCLane (laneId, [index, &baked] (model::CCAutomationLane& lane) {
            if (index < 0 || index >= (int) lane.lfos.size())
                return;
            const auto& lfo = lane.lfos[(size_t) index];
            if (! lfo.generatedPoints.empty())
            {
                std::vector<AutomationPoint> points;
                for (const auto& p : lane.points)
                    if (p.time < lfo.startTime - 1e-4)
                        points.push_back (p);
                points.insert (points.end(), lfo.generatedPoints.begin(), lfo.generatedPoints.end());
                for (const auto& p : lane.points)
                    if (p.time > lfo.endTime + 1e-4)
                        points.push_back (p);
                // Assigned only after both loops have read the old points.
                lane.points = std::move (points);
            }
            // The erase comes last because lfo is a reference into this vector and is not valid
            // afterwards.
            lane.lfos.erase (lane.lfos.begin() + index);
            baked = true;
        });
        return baked;
    });
    context.model.syncLanes();
}
} // namespace

// The ids given here are what handle receives as the chosen item.
juce::PopupMenu build (Kind kind)
{
    juce::PopupMenu menu;
    menu.addItem (editItem, kind == Kind::ccLane ? "Edit LFO..." : "Edit LFO");
    menu.addItem (bakeItem, "Bake LFO to Points");
    menu.addSeparator();
    menu.addItem (deleteItem, "Delete LFO");
    return menu;
}

void show (RollSessions& sessions, const RollContext& context, Kind kind, int ownerId, int lfoIndex, juce::Point<int> screenPoint)
{
    // Kept as a pointer so the callback can hold it by value after this function has returned; the
    // sessions object must outlive the open menu.
    auto* all = &sessions;
    auto callback = menuCallbacks::forMenu (later::RollRef (context), { editItem, bakeItem, deleteItem },
                                            [all, kind, ownerId, lfoIndex] (const RollContext& c, int chosen) {
                                                handle (*all, c, kind, ownerId, lfoIndex, chosen);
                                            });
    // The roll's menus share one presenter, so whoever reads the roll's menus reads this one too.
    if (const auto& present = context.registries.folderStates.get<NoteCommandsState>().present)
    {
        // The presenter gets no screen point. The return matters, as the callback has been moved
        // away and cannot be used for the fallback below.
        present (build (kind), std::move (callback));
        return;
    }
    auto menu = build (kind);
    menu.showMenuAsync (uikit::menuPlacement::besidePoint (menu, screenPoint, context.hooks.rollComponent(), 2), std::move (callback));
}

bool pressPitchLfo (RollSessions& sessions, const RollContext& context, const RollPress& press)
{
    // On macOS a Ctrl-click also counts as a popup press, with the left button down; the second
    // test leaves that press to others. A false result means the press was not used here.
    if (! press.mods.isPopupMenu() || press.mods.isLeftButtonDown() || context.state.tool.tool == toolStamp)
        return false;
    const auto lfo = hits::lfoBandAt (context.surface.geometry(), context.model.notes(), press.x, press.y);
    if (! lfo.isValid())
        return false;
    // The hit test works in the roll's own coordinates while the menu needs a screen position, so
    // the point is converted.
    auto at = juce::Point<float> (press.x, press.y).roundToInt();
    if (auto* roll = context.hooks.rollComponent())
        at = roll->localPointToGlobal (at);
    show (sessions, context, Kind::pitch, lfo.noteId, lfo.index, at);
    return true;
}

void handle (RollSessions& sessions, const RollContext& context, Kind kind, int ownerId, int lfoIndex, int item)
{
    if (item == editItem)
    {
        // The LFO and its span are read with no generator open: an open one's preview leaves out
        // the LFO it edits and splices its own points into the curve, so an index or a span read
        // from it names other points, or none, once the preview goes as the generator opens.
        lfoLaneSession::cancelOpenGenerators (sessions);
        if (kind == Kind::pitch)
            editPitch (sessions, context, ownerId, lfoIndex);
        else if (kind == Kind::expression)
            editExpression (sessions, context, ownerId, lfoIndex);
        else
            editCcLane (sessions, context, ownerId, lfoIndex);
    }
    else if (item == bakeItem)
    {
        if (kind == Kind::pitch)
            keyedits::asOneStep (context, [ownerId, lfoIndex] (model::NoteSequence& s) {
                s.bakePitchLfo (ownerId, lfoIndex);
                // Smart copies share their curves: they take the bake in the same step, or the
                // group's upkeep would copy the primary note's LFO back over it.
                s.propagateToGroup (ownerId);
                return true;
            });
        else if (kind == Kind::expression)
            bakeExpression (context, ownerId, lfoIndex);
        else
            bakeCcLane (context, ownerId, lfoIndex);
    }
    else if (item == deleteItem)
    {
        // The index is checked inside the step for a lane, since the erase below would be
        // undefined outside the vector's bounds.
        keyedits::asOneStep (context, [kind, ownerId, lfoIndex] (model::NoteSequence& s) {
            if (kind == Kind::pitch || kind == Kind::expression)
            {
                if (kind == Kind::pitch)
                    s.removePitchLfo (ownerId, lfoIndex);
                else
                    s.removeExpressionLfo (ownerId, lfoIndex);
                s.propagateToGroup (ownerId); // the note's smart copies lose it with it
            }
            else
                s.changeCCLane (ownerId, [lfoIndex] (model::CCAutomationLane& lane) {
                    if (lfoIndex >= 0 && lfoIndex < (int) lane.lfos.size())
                        lane.lfos.erase (lane.lfos.begin() + lfoIndex);
                });
            return true;
        });
        // Lanes have a sync of their own; the one at the end of this function covers notes only.
        context.model.syncLanes();
    }
    else
        return;
    // Reached after all three items, including Edit. Any other id, such as the 0 JUCE reports for
    // a dismissed menu, has already returned.
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::lfoMenus
