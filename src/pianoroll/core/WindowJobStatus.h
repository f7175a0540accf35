#pragma once

#include "platform/JobProgress.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace glimmerkey::pianoroll
{
/** The window's status line as the roll's long commands use it (a folder state the window fills
    in): a command that runs as a job shows there what it does and how far it got, and Escape
    cancels it as it cancels the window's own jobs. Left empty (a roll without a window), the
    command still runs; it only shows nothing while it does. */
struct WindowJobStatus
{
    /** Shows `text` with the job's percentage and the way to cancel it; an empty text: the job
        ended, which clears the line only while it still shows that job (other work may have
        taken the line over meanwhile). */
    std::function<void (const juce::String& text, std::shared_ptr<platform::JobProgress> job)> showJob;
    /** Tells for a moment what a cancel left ("... cancelled · the sketch is unchanged"). */
    std::function<void (const juce::String& text)> showCancelled;
};
} // namespace glimmerkey::pianoroll
