#pragma once

#include "pianoroll/core/RollGestureKind.h"
#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** One drag the roll runs from the press that began it to its release: a press handler makes it
    and hands it to the roll's gesture slot, which sends it the drags and the release, or a cancel
    when something else ends it (Escape, focus loss, a pattern switch, the window closing). A
    gesture that edits the model derives from EditingGesture, which owns its one edit transaction.

    A gesture may start another one from inside its own calls (a note move that becomes a curve
    drag): the slot keeps the old one alive until that call has returned. */
class RollGesture
{
public:
    virtual ~RollGesture() = default;
    /** What kind of drag this is (a constant of the gesture's type). */
    virtual const RollGestureKind& kind() const noexcept = 0;
    virtual void drag (const RollContext& context, const RollPress& press) = 0;
    virtual void end (const RollContext& context, const RollPress& press) = 0;
    virtual void cancel (const RollContext& context) = 0;
    /** Another gesture took over from this one (RollGestureSlot::handOver): it ends without a
        commit or a cancel of its own. */
    virtual void handedOver (const RollContext&) {}
};
} // namespace glimmerkey::pianoroll
