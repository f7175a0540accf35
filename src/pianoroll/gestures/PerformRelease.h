#pragma once

#include "pianoroll/core/RollReleaseRouter.h"

namespace glimmerkey::pianoroll
{
/** The Perform tool's release: the note it sounds goes silent. */
ReleaseOutcome releasePerformNote (const RollContext& context, const RollPress& release);

/** The Perform tool's release while it records: a last sample at the playhead under the pointer,
    then the take becomes one note with its pitch curve (and the performed expression lane), one
    undo step, selected alone. A take of fewer than two samples or not over 0.05 beat makes
    nothing. The samples go either way. */
ReleaseOutcome releasePerformRecording (const RollContext& context, const RollPress& release);
} // namespace glimmerkey::pianoroll
