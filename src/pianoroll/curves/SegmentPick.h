#pragma once

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** A Point tool press on a curve segment, not yet a click or a drag. */
inline constexpr RollGestureKind segmentPickKind { "segmentPick", false, false };

/** Released where it was pressed, the press selects the segment with its two end points (Shift
    toggles it in the selection) and the tuning snap lands them; moved more than 4 px it bends the
    segment - or, with Shift and points already selected, only adds the segment to the selection. */
class SegmentPickGesture final : public RollGesture
{
public:
    SegmentPickGesture (hits::NotePart segment, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return segmentPickKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext&) override {}

private:
    hits::NotePart segment;
    juce::Point<float> pressedAt;
    bool decided = false; ///< the press became a drag: the release is no click
};
} // namespace glimmerkey::pianoroll
