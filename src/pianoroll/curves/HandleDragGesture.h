#pragma once

#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
/** Dragging a pitch point's Bezier handle, or pulling new handles out of a point. */
inline constexpr RollGestureKind curveHandleDragKind { "curveHandleDrag", false, true, true };

/** A press on a handle drags it; linked handles mirror each other, broken ones move alone (Ctrl
    moves the other by the opposite change). A pull from a point waits until the pointer has left
    the press by 4 px and takes the in handle when it went left. Every other selected point, except
    the dragged point's neighbours, takes the same shape. */
class HandleDragGesture final : public EditingGesture
{
public:
    struct Press
    {
        int noteId = -1;
        int index = -1;
        bool inHandle = false;
        bool sideUndecided = false; ///< a pull: the side is chosen by the first 4 px
        bool clearsOnClick = false; ///< released where it was pressed, the point loses its handles
    };

    HandleDragGesture (const RollContext& context, const Press& pressed, const RollPress& press);
    /** Goes on with the transaction of the gesture it takes over from (a point just added). */
    HandleDragGesture (const RollContext& context, const Press& pressed, const RollPress& press,
                       std::unique_ptr<model::EditTransaction> adopted);

    const RollGestureKind& kind() const noexcept override { return curveHandleDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    Press pressed;
    float downX, downY;
    bool shaped = false;
};
} // namespace glimmerkey::pianoroll
