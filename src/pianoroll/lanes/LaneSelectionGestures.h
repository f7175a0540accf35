#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollGestureKind.h"

#include "model/CurvePoints.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind laneMarqueeKind { "laneMarquee", false, false };
inline constexpr RollGestureKind laneGroupDragKind { "laneGroupDrag", false, true };

/** A box dragged over the lane shown: it selects exactly the points of the primary note's curve
    (note lanes) or of the CC lane whose drawn position lies inside it. Selection only, so no
    undo step; the box disappears at the release. */
class LaneMarqueeGesture final : public RollGesture
{
public:
    /** `owner` is the note (curve kind 0..2) or the CC lane (curve kind -1). Without Shift the
        selection is cleared at the press. */
    LaneMarqueeGesture (const RollContext& context, int owner, int curveKind, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return laneMarqueeKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    int owner, curveKind;
};

/** The selected points of a note's curve or of a CC lane moved together by the pointer's travel
    since the press; one undo step. On a CC lane no point passes an unselected neighbour or
    goes before beat 0; on a note curve times stay inside the note. */
class LaneGroupDragGesture final : public EditingGesture
{
public:
    LaneGroupDragGesture (const RollContext& context, int owner, int curveKind, int pressedIndex, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return laneGroupDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    /** The pointer as a time (a fraction of the note, or beats) and a value. */
    std::pair<double, double> pointerAt (const RollContext& context, const RollPress& press) const;

    int owner, curveKind;
    std::vector<model::AutomationPoint> atPress;
    double pressTime = 0.0, pressValue = 0.0;
};

/** Whether the Highlight Select modifier gesture (Ctrl by default) is held. */
bool laneHighlightSelectHeld (const RollContext& context, const juce::ModifierKeys& mods);
} // namespace glimmerkey::pianoroll
