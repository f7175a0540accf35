/*
 * Shows a job's progress, its cancellation or its lack of memory through the callbacks in the
 * shared WindowJobStatus folder state. A completion calls endedWithResult first and takes its
 * result in only when that returns true.
 */
#include "pianoroll/core/RollJobEnd.h"

#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/WindowJobStatus.h"

#include <utility>

namespace glimmerkey::pianoroll::rollJobs
{
void showLine (const RollContext& context, const juce::String& text, std::shared_ptr<platform::JobProgress> job)
{
    if (const auto& status = context.registries.folderStates.get<WindowJobStatus>(); status.showJob)
        status.showJob (text, std::move (job));
}

void tellCancelled (const RollContext& context, const juce::String& what)
{
    if (const auto& status = context.registries.folderStates.get<WindowJobStatus>(); status.showCancelled)
    {
        // juce::String reads a plain char literal as ASCII, so the two UTF-8 bytes of the dot go
        // through CharPointer_UTF8.
        const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));
        status.showCancelled (what + " cancelled  " + dot + "  the sketch is unchanged");
    }
}

bool endedWithResult (const RollContext& context, const std::shared_ptr<platform::JobProgress>& job, const juce::String& what,
                      bool ranOutOfMemory, bool finished)
{
    // Only the job's own line goes: a save started meanwhile keeps its line.
    if (job != nullptr)
        showLine (context, {}, job);
    // Cancellation is tested before the memory flag, so a job that was cancelled and also ran out
    // of memory shows only the cancel message.
    if (job != nullptr && job->isCancelled())
    {
        tellCancelled (context, what);
        return false;
    }
    if (ranOutOfMemory)
    {
        outOfMemory::warn (context);
        return false;
    }
    return finished;
}
} // namespace glimmerkey::pianoroll::rollJobs
