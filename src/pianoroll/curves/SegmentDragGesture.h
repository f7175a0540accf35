#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/gestures/EditingGesture.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct TickResult;

/** The timer's side of a press held on a note's curve: repaints while the hold's ring fills, and
    after 1.3 s still held the press takes the whole note (its points and its selection box) and
    the drag that follows moves the note. */
TickResult finishSegmentHold (const RollContext& context);

/** Moving one segment of a pitch curve by its two end points. */
inline constexpr RollGestureKind segmentDragKind { "segmentDrag", false, true };

/** A Pencil drag on the body of a note with a pitch curve moves the segment under the press: its
    two end points travel together, up and down in whole semitones (Ctrl: freely), sideways on
    the grid (Alt: freely). The note's start follows the segment when it begins the curve and its
    end when it ends it; the other points keep their beats. The drag takes over the note move's
    transaction, so the press stays one undo step. */
class SegmentDragGesture final : public EditingGesture
{
public:
    SegmentDragGesture (const RollContext& context, int noteId, int firstPoint, juce::Point<float> anchor,
                        std::unique_ptr<model::EditTransaction> adopted);

    const RollGestureKind& kind() const noexcept override { return segmentDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;
    void clearShown (const RollContext& context) const;

    int noteId, first;
    float anchorX, anchorY;
    int noteNumber = 60;
    double start = 0.0, length = 1.0;
    std::vector<model::PitchPoint> pressPoints;
    bool valid = false, moved = false;
};
} // namespace glimmerkey::pianoroll
