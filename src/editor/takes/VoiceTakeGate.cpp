/*
 * Decides on each tick whether a voice take starts, stops or has stalled, going by the recorder's
 * own report, so start is returned again until the recorder says it is capturing.
 */
#include "editor/takes/VoiceTakeGate.h"

#include <cmath>

namespace glimmerkey::editor
{
VoiceTakeGate::Action VoiceTakeGate::step (const Inputs& in) noexcept
{
    bool stalled = false;
    if (in.recorderRecording)
    {
        if (std::abs (in.position - lastMoveBeat) > 1.0e-6)
        {
            lastMoveBeat = in.position;
            lastMoveMs = in.nowMs;
        }
        else if (lastMoveMs != 0 && in.nowMs - lastMoveMs > stallMs)
        {
            stalled = true;
        }
    }

    // A stall outranks a plain stop when both hold, so the caller can still show its warning.
    if (in.recorderRecording && (stalled || ! in.capture))
        return stalled ? Action::stopStalled : Action::stop;

    if (in.capture && ! in.recorderRecording)
    {
        lastMoveBeat = in.position;
        // 0 means "never moved": a take started at counter 0 still gets its stall guard.
        lastMoveMs = in.nowMs == 0 ? 1 : in.nowMs;
        return Action::start;
    }
    return Action::none;
}
} // namespace glimmerkey::editor
