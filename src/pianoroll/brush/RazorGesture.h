#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind razorLineKind { "razorLine", false, false };

/** The Cut tool's line: the press fixes its start and the drag moves its end (both on the time
    grid unless Alt), and the release cuts every note it crosses (Ctrl drops the pieces after each
    cut, else Shift the pieces before it), one undo step for the whole cut. Escape drops the line. */
class RazorGesture final : public RollGesture
{
public:
    RazorGesture (const RollContext& context, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return razorLineKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;
};
} // namespace glimmerkey::pianoroll
