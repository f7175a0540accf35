/*
 * Turns a press on a pitch LFO control into a drag by starting a gesture in the roll's gesture
 * slot. The press is offered to the add-LFO tab, then the speed handle, then the depth line and
 * peaks, and the first that takes it ends the search. Hits are read from the layout and from the
 * notes' geometry, so a press acts on what was last laid out. A false result means that no gesture
 * was started and the press is still free for another handler.
 */
#include "pianoroll/lfo/LfoPresses.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/lfogen/LfoDialogDoubleClick.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Radius in pixels around an LFO's peak point, its edge included.
constexpr float depthHandleReachPx = 8.0f;

bool pressTab (const RollContext& context, const RollPress& press)
{
    // The tab gives way to an LFO open in place, to a draw already running and to a curve handle
    // under the pointer, since the tab can lie over the same spot.
    const auto& lfo = context.state.lfo;
    if (press.mods.isRightButtonDown() || press.mods.isMiddleButtonDown() || lfo.envelopeEdit.isSet()
        || context.state.gesture.isKind (lfoDrawKind) || curveGeometry::handleAt (context, press.x, press.y).found())
        return false;
    const auto* tab = lfoTabAt (context, press.point());
    if (tab == nullptr)
        return false;
    // The tab points into the layout's own target list, so its values are copied out first and
    // nothing below reads it once the gesture has begun.
    const int noteId = tab->noteId, first = tab->from, last = tab->to;
    auto gesture = std::make_unique<LfoDrawGesture> (context, noteId, press);
    // The slot takes ownership in begin, so a plain pointer is kept to call create on the gesture
    // once it is in place.
    auto* draw = gesture.get();
    context.gestures.begin (context, std::move (gesture));
    if (draw->create (context, first, last))
        context.host.repaintRoll();
    // The press counts as taken even when create makes nothing, so it does not fall through to the
    // handlers behind the tab.
    return true;
}

bool pressSpeedHandle (const RollContext& context, const RollPress& press)
{
    if (press.mods.isRightButtonDown())
        return false;
    // The first match in layout order wins, and its note id and LFO index go to the gesture as
    // they are.
    for (const auto& target : context.surface.layout().targets)
        if (juce::String (target.id) == "lfoSpeedHandle" && target.bounds.contains (press.x, press.y))
        {
            context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, target.noteId, target.index,
                                                                               LfoScaleGesture::Mode::cycles, press));
            context.host.repaintRoll();
            return true;
        }
    return false;
}

bool pressDepthHandle (const RollContext& context, const RollPress& press)
{
    if (press.mods.isRightButtonDown())
        return false;
    // The depth line of an LFO shown with its line (over a selected segment, or open): what its
    // hover offers as the depth drag.
    if (const auto line = lfoDialogDoubleClick::depthLineAt (context, press.point()); line.isSet())
    {
        // The line is tried before the peaks, so where the two overlap the LFO whose line is under
        // the pointer gets the drag.
        context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, line.noteId, line.index,
                                                                           LfoScaleGesture::Mode::depth, press));
        context.host.repaintRoll();
        return true;
    }
    const auto g = context.surface.geometry();
    const auto& selection = context.state.selection;
    for (const auto& note : context.model.notes())
    {
        // Peaks answer on selected notes and on the note with the open LFO. On that note each of
        // its LFOs is tried, not just the open one.
        if (note.pitchLfos.empty() || ! (selection.isSelected (note.id) || context.state.lfo.envelopeEdit.noteId == note.id))
            continue;
        for (int k = 0; k < (int) note.pitchLfos.size(); ++k)
        {
            const auto peak = hits::lfoPeakPoint (g, note, k);
            // The reach is a circle: a press 6 px across and 5 px down from the peak is 7.8 px
            // away and hits, while 6 px and 6 px is 8.5 px and misses.
            if (peak.exists && std::hypot (press.x - peak.x, press.y - peak.y) <= depthHandleReachPx)
            {
                context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, note.id, k,
                                                                                   LfoScaleGesture::Mode::depth, press));
                context.host.repaintRoll();
                return true;
            }
        }
    }
    return false;
}
} // namespace

const HitTarget* lfoTabAt (const RollContext& context, juce::Point<float> at)
{
    // The rail's record spans its line with the glow the hover draws and its end ticks: the hit
    // area is that record itself, never grown past what the user can see.
    for (const auto& target : context.surface.layout().targets)
        if (juce::String (target.id) == "lfoRail" && target.bounds.contains (at))
            return &target;
    return nullptr;
}

bool pressPitchLfo (const RollContext& context, const RollPress& press)
{
    // Without a model or with a position that is not finite, no hit test runs and no gesture
    // starts.
    if (! std::isfinite (press.x) || ! std::isfinite (press.y) || context.model.model() == nullptr)
        return false;
    // The chain stops at the first true, so at most one of the three starts a gesture for a press.
    return pressTab (context, press) || pressSpeedHandle (context, press) || pressDepthHandle (context, press);
}
} // namespace glimmerkey::pianoroll
