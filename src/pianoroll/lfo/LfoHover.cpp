#include "pianoroll/lfo/LfoHover.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/lfo/LfoPresses.h"
#include "pianoroll/lfo/OpenLfoGeometry.h"
#include "pianoroll/lfogen/LfoDialogDoubleClick.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
using Cursor = juce::MouseCursor::StandardCursorType;

bool tell (const RollContext& context, Cursor cursor, const juce::String& text)
{
    context.host.setRollCursor (cursor);
    context.state.hover.hoverHelp = text;
    return true;
}

/** Step 1: the add-LFO tabs (unless a curve handle lies under the pointer). */
bool hoverAddTab (const RollContext& context, juce::Point<float> at, bool overHandle)
{
    int hovered = -1;
    if (! overHandle)
        if (const auto* tab = lfoTabAt (context, at))
            hovered = tab->index;
    auto& lfo = context.state.lfo;
    if (hovered != lfo.hoveredRail)
    {
        lfo.hoveredRail = hovered;
        context.host.repaintRoll();
    }
    return hovered >= 0
           && tell (context, Cursor::UpDownResizeCursor, "LFO  |  Drag up: add modulation (sine)  -  release tiny to cancel");
}

/** Step 3a: on the open LFO's envelope (its points, their handles) or a pitch point. */
bool onEnvelope (const RollContext& context, juce::Point<float> at, const lfoInPlace::OpenLfo& o, bool overPoint)
{
    if (overPoint)
        return true;
    if (o.lfo == nullptr)
        return false;
    const auto& env = o.lfo->depthPoints;
    for (const auto& [i, p] : o.points)
    {
        if (p.getDistanceFrom (at) <= 12.0f)
            return true;
        if (! lfoInPlace::hasHandles (env[(size_t) i]))
            continue;
        if (i > 0 && o.handleOf (i, p, true).getDistanceFrom (at) <= 9.0f)
            return true;
        if (i + 1 < (int) env.size() && o.handleOf (i, p, false).getDistanceFrom (at) <= 9.0f)
            return true;
    }
    return false;
}

/** Step 3c: the open LFO's buttons and grips. */
bool hoverOpenControls (const RollContext& context, juce::Point<float> at, const lfoInPlace::OpenLfo& o)
{
    const auto& layout = context.surface.layout();
    const std::pair<const char*, const char*> buttons[] = {
        { "lfoLockStart", "Speed lock: START  |  Locked: the wave leaves the start cleanly  |  Both locked: keep the cycle count" },
        { "lfoLockEnd", "Speed lock: END  |  Locked: the wave arrives cleanly at the end  |  Both locked: keep the cycle count" },
        { "lfoPhase", "LFO phase  |  Click: flip the waveform vertically" },
        { "lfoShapeChip", "LFO shape  |  Click: advanced settings" },
    };
    for (const auto& [id, text] : buttons)
        if (const auto r = o.target (layout, id); ! r.isEmpty() && r.expanded (3.0f).contains (at))
            return tell (context, Cursor::PointingHandCursor, text);
    for (const auto* id : { "lfoTickStart", "lfoTickEnd" })
        if (const auto r = o.target (layout, id); ! r.isEmpty() && r.expanded (3.0f).contains (at))
            return tell (context, Cursor::LeftRightResizeCursor, "LFO bound  |  Drag: move start/end point in time");
    if (lfoInPlace::onLabel (o.target (layout, "lfoSpeedHandle"), at))
        return tell (context, Cursor::LeftRightResizeCursor, "LFO Speed  |  Drag: cycles (Alt = free)  -  Dbl-click: window");
    return false;
}

/** Step 6: the open LFO's speed panel and its points. */
bool hoverSpeedPanel (const RollContext& context, juce::Point<float> at, const lfoInPlace::OpenLfo& o)
{
    const auto panel = o.target (context.surface.layout(), "lfoSpeedPanel");
    if (panel.isEmpty() || ! panel.withTrimmedTop (-3.0f).withTrimmedBottom (-3.0f).contains (at))
        return false;
    for (const auto& p : o.lfo->speedPoints)
    {
        const juce::Point<float> point (panel.getX() + panel.getWidth() * (float) p.time,
                                        panel.getBottom() - panel.getHeight() * (float) juce::jlimit (0.0, 1.0, p.pitch));
        if (point.getDistanceFrom (at) <= 12.0f)
            return tell (context, Cursor::PointingHandCursor, "Speed point  |  Drag: move (Alt = no snap)  -  RClick: delete");
    }
    return tell (context, Cursor::PointingHandCursor, "LFO Speed  |  Click: add point (Alt = no snap)  -  Dbl-click: window");
}

/** The LFO whose speed handle (its label) lies under the pointer: its note, else -1. */
int speedHandleNoteAt (const RollContext& context, juce::Point<float> at)
{
    for (const auto& t : context.surface.layout().targets)
        if (juce::String (t.id) == "lfoSpeedHandle" && lfoInPlace::onLabel (t.bounds, at))
            return t.noteId;
    return -1;
}

/** A depth handle a press would grab: the top of the depth of an LFO of a selected note or of
    the note whose LFO is open. */
bool onDepthHandle (const RollContext& context, juce::Point<float> at)
{
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    if (notes.pitchLfoNoteCount() == 0)
        return false;
    const auto& state = context.state;
    const auto onPeak = [&g, &state, at] (const model::NoteData& note) {
        if (! state.selection.isSelected (note.id) && state.lfo.envelopeEdit.noteId != note.id)
            return false;
        for (int k = 0; k < (int) note.pitchLfos.size(); ++k)
            if (const auto peak = hits::lfoPeakPoint (g, note, k); peak.exists && std::hypot (at.x - peak.x, at.y - peak.y) <= 8.0f)
                return true;
        return false;
    };
    // A peak lies on its note's span, or is held 16 pixels right of the keys while its LFO
    // reaches past them: the notes near the pointer, and near that place when the pointer is.
    const float keys = (float) g.keyboardWidth();
    float from = at.x - 8.0f, to = at.x + 8.0f;
    if (std::abs (at.x - (keys + 16.0f)) <= 8.0f)
    {
        from = juce::jmin (from, keys);
        to = juce::jmax (to, keys + 24.0f);
    }
    thread_local std::vector<const model::NoteData*> near;
    if (! hits::notesAround (context, from, to, near))
    {
        for (const auto& note : notes)
            if (onPeak (note))
                return true;
        return false;
    }
    for (const auto* note : near)
        if (onPeak (*note))
            return true;
    return false;
}

/** Stores the marks; the painters show them as the glow of the LFO's speed handle (its label)
    or of its depth line, the look those controls have while they are dragged. */
void keepMarks (const RollContext& context, LfoHoverMarks now)
{
    auto& marks = context.registries.folderStates.get<LfoHoverMarks>();
    if (now.labelNoteId == marks.labelNoteId && now.lineNoteId == marks.lineNoteId)
        return;
    marks = now;
    auto& lfo = context.state.lfo;
    lfo.speedGlowNoteId = now.labelNoteId;
    lfo.envelopeGlowNoteId = now.lineNoteId;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

/** Step 4: which LFO label, or else depth line, lies under the pointer; a pitch point there
    hides both. */
void markLabelAndLine (const RollContext& context, juce::Point<float> at, bool overPoint)
{
    LfoHoverMarks now;
    if (! overPoint)
    {
        now.labelNoteId = lfoDialogDoubleClick::labelAt (context, at).noteId;
        if (now.labelNoteId < 0)
            now.lineNoteId = lfoDialogDoubleClick::depthLineAt (context, at).noteId;
    }
    keepMarks (context, now);
}

/** Step 9: shaping the open LFO's envelope. */
bool hoverEnvelopeShaping (const RollContext& context, juce::Point<float> at, const lfoInPlace::OpenLfo& o)
{
    const auto& env = o.lfo->depthPoints;
    for (const auto& [i, p] : o.points)
    {
        const bool nearHandle = o.width > 1.0f && lfoInPlace::hasHandles (env[(size_t) i])
                                && (o.handleOf (i, p, true).getDistanceFrom (at) <= 8.0f
                                    || o.handleOf (i, p, false).getDistanceFrom (at) <= 8.0f);
        if (p.getDistanceFrom (at) <= 11.0f || nearHandle)
            return tell (context, Cursor::PointingHandCursor, "Drag to shape  |  Alt: detach pair  -  Right: reset");
    }
    auto& help = context.state.hover.hoverHelp;
    if (help.isEmpty())
        help = "LFO envelope edit  |  Drag: height  -  Dbl-click: add  -  Mid/Alt: bezier  -  Click away: done";
    return false;
}
} // namespace

void forgetLfoHoverMarks (const RollContext& context) { keepMarks (context, {}); }

bool hoverPitchLfo (const RollContext& context, const RollPress& move)
{
    if (! std::isfinite (move.x) || ! std::isfinite (move.y) || ! context.surface.geometry().noteGridArea().contains (move.point()))
    {
        forgetLfoHoverMarks (context);
        return false;
    }
    const auto at = move.point();
    const bool overHandle = curveGeometry::handleAt (context, move.x, move.y).found();
    if (hoverAddTab (context, at, overHandle))
        return true;
    // A smart copy's link badge sits at the note's start, over any LFO there.
    if (hits::groupBadgeAt (context, move.x, move.y) >= 0)
        return tell (context, Cursor::PointingHandCursor, "Smart copy link  |  Click: unlink");
    const bool overPoint = curveGeometry::pointAt (context, move.x, move.y).isValid();
    const auto o = lfoInPlace::openLfoOf (context);
    if (o.lfo != nullptr)
    {
        if (onEnvelope (context, at, o, overPoint))
            return tell (context, Cursor::DraggingHandCursor, {});
        if (hoverOpenControls (context, at, o))
            return true;
    }
    markLabelAndLine (context, at, overPoint);
    if (! overPoint && ! overHandle && speedHandleNoteAt (context, at) >= 0)
        return tell (context, Cursor::LeftRightResizeCursor,
                     "LFO Speed  |  Drag: cycles (Alt = free)  -  Tap: edit on note  -  Dbl-click: window");
    if (o.lfo != nullptr && hoverSpeedPanel (context, at, o))
        return true;
    if (! overPoint && ! overHandle)
    {
        // The depth line of the open LFO, or of any LFO whose span holds a selected segment.
        const auto line = lfoDialogDoubleClick::depthLineAt (context, at);
        if (line.isSet() && o.lfo != nullptr && line.is (o.noteId, o.index) && move.mods.isAltDown())
            return tell (context, Cursor::PointingHandCursor, "LFO envelope  |  Alt+Click: add point with handles");
        if (line.isSet() || onDepthHandle (context, at))
            return tell (context, Cursor::UpDownResizeCursor, "LFO Depth  |  Drag up/down: depth  -  sideways: rate (Alt = free)");
    }
    if (o.lfo != nullptr)
        return hoverEnvelopeShaping (context, at, o);
    return false;
}
} // namespace glimmerkey::pianoroll
