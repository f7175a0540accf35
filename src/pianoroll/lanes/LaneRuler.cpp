/*
 * Turns presses on the strip above the expression lane into a time cursor or a time range, kept in
 * the shared LanesState. pressLaneRuler checks the hit, writes the starting value and hands a
 * gesture the rest of the drag. Press and drag both convert the pointer through the same
 * RulerPosition, so they snap and clamp alike. Releasing a range turns it into a point selection
 * for the lane, while a cursor only stays where it was dropped.
 */
#include "pianoroll/lanes/LaneRuler.h"

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>
#include <optional>

namespace glimmerkey::pianoroll
{
namespace
{
inline constexpr RollGestureKind laneRulerKind { "laneRuler", false, false };

/** Where on the ruler the pointer is: a beat (CC lane) or a fraction of the primary note. */
struct RulerPosition
{
    bool cc = false;
    // Fixed when the press begins, so a drag keeps measuring along the same note even if the
    // primary selection changes; unused when cc is true.
    int noteId = -1;

    /** The position under the press; nothing when the primary note is gone. */
    std::optional<double> at (const RollContext& context, const RollPress& press) const
    {
        const auto geo = context.surface.geometry();
        const bool free = press.mods.isAltDown();
        if (cc)
        {
            double b = geo.xToBeat (press.x);
            if (! free)
                b = snapBeat (context, b, false);
            // Only the left side is bounded; a beat past the last point is accepted.
            return juce::jmax (0.0, b);
        }
        const auto* note = context.model.notes().findById (noteId);
        if (note == nullptr)
            return std::nullopt;
        const float x0 = geo.beatToX (note->startBeat), x1 = geo.beatToX (note->endBeat());
        // A note drawn with no width would divide by zero, so every position on it counts as its
        // start.
        double t = x1 - x0 > 0.0f ? juce::jlimit (0.0, 1.0, (double) (press.x - x0) / (double) (x1 - x0)) : 0.0;
        // Snapping works in beats, so the fraction goes to beats and back: on a note at beat 4
        // with length 2, 0.3 is beat 4.6, and if that snaps to 4.5 the result is 0.25. The clamp
        // is needed because the nearest snap position can lie outside the note.
        if (! free && note->lengthBeats > 0.0)
            t = juce::jlimit (0.0, 1.0, (snapBeat (context, note->startBeat + t * note->lengthBeats, false) - note->startBeat) / note->lengthBeats);
        return t;
    }
};

class LaneRulerGesture final : public RollGesture
{
public:
    LaneRulerGesture (RulerPosition where, bool range) : position (where), isRange (range) {}
    const RollGestureKind& kind() const noexcept override { return laneRulerKind; }
    void drag (const RollContext& context, const RollPress& press) override
    {
        // If the note disappears during the drag, the last stored value stays as it was.
        const auto at = position.at (context, press);
        if (! at)
            return;
        const double v = *at;
        auto& lanes = context.registries.folderStates.get<LanesState>();
        // Only the moving end is written. The other end stays at the press position, so a leftward
        // drag leaves b1 below b0.
        if (position.cc && isRange)
            lanes.ccTimeRange.b1 = v;
        else if (position.cc)
            lanes.ccTimeCursor.beat = v;
        else if (isRange)
            lanes.noteTimeRange.f1 = v;
        else
            lanes.noteTimeCursor.f = v;
        context.host.repaintRoll();
    }
    void end (const RollContext& context, const RollPress& press) override
    {
        // Takes in the release position first, so the selection below uses the final range.
        drag (context, press);
        if (isRange)
            selectInsideRange (context);
    }
    void cancel (const RollContext&) override {}

private:
    /** A range let go of selects the points it covers, ends included, so the lane's keys act on
        them; a range too short to mean anything is put away instead. */
    void selectInsideRange (const RollContext& context) const
    {
        auto& lanes = context.registries.folderStates.get<LanesState>();
        if (position.cc)
        {
            auto& range = lanes.ccTimeRange;
            // Returns before the selection is touched, so a right click without a drag drops the
            // range but keeps the selected points.
            if (std::abs (range.b1 - range.b0) < 0.01)
            {
                range.on = false;
                context.host.repaintRoll();
                return;
            }
            // The ends are sorted because the drag may run backwards: 3.0 to 1.0 gives lo 1.0 and
            // hi 3.0.
            const double lo = juce::jmin (range.b0, range.b1), hi = juce::jmax (range.b0, range.b1);
            const int laneId = context.state.panels.expression.laneId;
            context.model.syncLanes();
            for (const auto& lane : context.model.lanes())
                if (lane.laneId == laneId)
                {
                    lanes.ccSelection.clear();
                    lanes.ccSelection.owner = laneId;
                    for (int i = 0; i < (int) lane.points.size(); ++i)
                        if (lane.points[(size_t) i].time >= lo && lane.points[(size_t) i].time <= hi)
                            lanes.ccSelection.indexes.insert (i);
                }
        }
        else
        {
            auto& range = lanes.noteTimeRange;
            // Measured as a fraction of the note, so on a 4-beat note this is 0.02 beats.
            if (std::abs (range.f1 - range.f0) < 0.005)
            {
                range.on = false;
                context.host.repaintRoll();
                return;
            }
            // Lane kinds 1 to 3 become curve kinds 0 to 2. The kind is read at release, hence the
            // range check before it picks a curve.
            const int kind = context.state.panels.expression.laneKind - 1; // pressure, slide, pan
            const auto* note = context.model.notes().findById (range.noteId);
            if (note != nullptr && kind >= 0 && kind <= 2)
            {
                // Point times are compared with the fractions directly, without converting to
                // beats.
                const double lo = juce::jmin (range.f0, range.f1), hi = juce::jmax (range.f0, range.f1);
                const auto& points = note->expressionCurve (kind);
                lanes.exprSelection.clear();
                lanes.exprSelection.owner = note->id;
                for (int i = 0; i < (int) points.size(); ++i)
                    if (points[(size_t) i].time >= lo && points[(size_t) i].time <= hi)
                        lanes.exprSelection.indexes.insert (i);
            }
        }
        context.host.repaintRoll();
    }

    RulerPosition position;
    bool isRange;
};
} // namespace

bool pressLaneRuler (const RollContext& context, const RollPress& press)
{
    const auto& panel = context.state.panels.expression;
    const auto geo = context.surface.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    const juce::Rectangle<float> strip (lane.getX(), lane.getY() - 18.0f, lane.getWidth(), 18.0f);
    // The bottom edge is excluded, so a press exactly on the lane's top edge is not taken here.
    const bool inside = press.x >= strip.getX() && press.x <= strip.getRight() && press.y >= strip.getY() && press.y < strip.getBottom();
    if (! inside || ! panel.open || panel.laneKind < 1 || panel.laneKind > 4)
        return false;
    RulerPosition where;
    where.cc = panel.laneKind == 4;
    where.noteId = context.state.selection.primaryId;
    const auto at = where.at (context, press);
    // Without a primary note the curve lanes have nothing to measure along; the press is declined
    // before any state changes.
    if (! at)
        return false;
    const double v = *at;
    auto& lanes = context.registries.folderStates.get<LanesState>();
    const bool right = press.mods.isPopupMenu();
    if (where.cc)
    {
        // Both ends start equal, and the drag then moves the second one.
        if (right)
            lanes.ccTimeRange = { true, v, v };
        else
        {
            lanes.ccTimeCursor = { true, v };
            lanes.ccTimeRange.on = false;
        }
    }
    else if (right)
        lanes.noteTimeRange = { true, where.noteId, v, v };
    else
    {
        lanes.noteTimeCursor = { true, where.noteId, v };
        lanes.noteTimeRange.on = false;
    }
    context.gestures.begin (context, std::make_unique<LaneRulerGesture> (where, right));
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
