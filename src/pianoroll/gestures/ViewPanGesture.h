#pragma once

#include "pianoroll/gestures/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** Dragging the view by the middle button. */
inline constexpr RollGestureKind viewPanKind { "viewPan", false, false };

/** The view follows the pointer from where the press found it: the grid under the press stays
    under the pointer (within the scroll bounds). No model edit. */
class ViewPanGesture final : public RollGesture
{
public:
    ViewPanGesture (const RollContext& context, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return viewPanKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    float downX, downY, scrollX, scrollY;
};
} // namespace glimmerkey::pianoroll
