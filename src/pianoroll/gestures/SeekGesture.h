#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** Moves where play starts (and the playhead with it) to the beat of the press, snapped unless
    Alt, never before beat 0. */
void seekTo (const RollContext& context, const RollPress& press);

/** Dragging the play-start position along the ruler. */
inline constexpr RollGestureKind playStartDragKind { "playStartDrag" };

/** A drag along the ruler that keeps the playhead under the pointer. */
class SeekGesture : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return playStartDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;
};
} // namespace glimmerkey::pianoroll
