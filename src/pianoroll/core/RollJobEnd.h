#pragma once

#include "platform/JobProgress.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The status line and the end of the roll's long commands that run as a job over the whole note
    list (a quick chop, a big paste, removing duplicates): each shows its line the same way, and
    its completion first settles the same questions before it takes the result in. */
namespace rollJobs
{
/** Shows `text` with the job's progress in the window's status line; an empty text clears the
    line while it still shows that job. Nothing shows in a roll without a window. */
void showLine (const RollContext& context, const juce::String& text, std::shared_ptr<platform::JobProgress> job);

/** The first step of a job's completion on the message thread: the job's line goes (a job that
    ended at once has no handle yet and never showed). A cancelled job tells for a moment
    "<what> cancelled · the sketch is unchanged"; one that ran out of memory says so. True when
    the job finished and its result is there to take in. */
bool endedWithResult (const RollContext& context, const std::shared_ptr<platform::JobProgress>& job, const juce::String& what,
                      bool ranOutOfMemory, bool finished);
} // namespace rollJobs
} // namespace glimmerkey::pianoroll
