#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollGesture.h"

#include <vector>

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind lfoRangePointDragKind { "lfoRangePointDrag", false, true, true };
inline constexpr RollGestureKind lfoRangeBendKind { "lfoRangeBend", false, true };

/** Dragging an interior point of the LFO generator's range curve: time on the grid unless Alt or
    Shift, held between its neighbours; pitch on the grid and the scale unless Ctrl. The generator
    follows each step; Escape puts the range curve back. No undo step: the note changes only when
    the generator applies. */
class LfoRangePointDrag final : public RollGesture
{
public:
    LfoRangePointDrag (const RollContext& context, int index);

    const RollGestureKind& kind() const noexcept override { return lfoRangePointDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext& context) override;

private:
    int index;
    std::vector<model::PitchPoint> atPress;
};

/** Bending a segment of the range curve toward the pointer: the two facing handles of its end
    points. Armed without Alt, it starts once the pointer is 4 px away; with Alt it bends at once,
    and a click that never moved places a range point instead. */
class LfoRangeBend final : public RollGesture
{
public:
    LfoRangeBend (const RollContext& context, int segment, const RollPress& press, bool immediate);

    const RollGestureKind& kind() const noexcept override { return lfoRangeBendKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    int segment;
    RollPress pressed;
    bool bending, placesOnClick, moved = false;
    std::vector<model::PitchPoint> atPress;
};
} // namespace glimmerkey::pianoroll
