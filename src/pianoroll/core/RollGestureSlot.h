#pragma once

#include "pianoroll/core/RollGesture.h"

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Tells the audio side whether notes are being moved or resized in time, so the notes the drag
    changes keep sounding during playback (and the roll's own record of it). */
void publishNoteTimingEdit (const RollContext& context, bool editing);

/** Holds the roll's gesture in progress (at most one) and mirrors its kind into the state
    (RollGestureState::activeKind). A new gesture cancels the one before; a gesture started from
    inside a call of the one in progress (its drag, its release) takes over without destroying it
    while that call still runs: the old one is kept until the call returns. */
class RollGestureSlot
{
public:
    /** Starts `gesture`, cancelling the one in progress. */
    void begin (const RollContext& context, std::unique_ptr<RollGesture> gesture);
    /** Starts `gesture` in place of the one in progress, which is told it was handed over (not
        cancelled): what a gesture calls to become another one from inside its drag. */
    void handOver (const RollContext& context, std::unique_ptr<RollGesture> gesture);
    bool isActive() const noexcept { return active != nullptr; }
    /** The kind of the gesture in progress, or null. */
    const RollGestureKind* activeKind() const noexcept { return active != nullptr ? &active->kind() : nullptr; }

    void drag (const RollContext& context, const RollPress& press);
    void end (const RollContext& context, const RollPress& press);
    void cancel (const RollContext& context);

private:
    /** Counts the calls into gestures that are running, and drops retired gestures after the
        outermost returns. */
    struct CallScope
    {
        explicit CallScope (RollGestureSlot& s) : slot (s) { ++slot.depth; }
        ~CallScope();
        RollGestureSlot& slot;
    };
    void replace (const RollContext& context, std::unique_ptr<RollGesture> gesture, bool handingOver);
    void retire (std::unique_ptr<RollGesture> old);
    /** The kind into the state and, unless told not to, whether it moves notes in time into the
        processor. */
    void mirror (const RollContext& context, bool tellTheProcessor = true) const;

    std::unique_ptr<RollGesture> active;
    std::vector<std::unique_ptr<RollGesture>> retired;
    int depth = 0;
};
} // namespace glimmerkey::pianoroll
