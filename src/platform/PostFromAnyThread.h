#pragma once

#include <juce_events/juce_events.h>

#include <new>
#include <utility>

namespace glimmerkey::platform
{
namespace detail
{
/** After a post that found no memory, `waitedMs` into it: whether to try again (after a pause). */
bool worthPostingAgain (int waitedMs, int patienceMs) noexcept;
constexpr int postPauseMs = 20;
bool postsGivenUpForTesting() noexcept;
} // namespace detail

/** A test stands for memory that stays short through every post's patience: while on, every
    postFromAnyThread gives its job up at once, as it would after the wait. */
void givePostsUpForTesting (bool giveUp) noexcept;

/** Posts `job` to the message thread from any thread, as juce::MessageManager::callAsync does.

    Posting takes memory (the job's copy and the message). Out of memory there, callAsync throws
    std::bad_alloc on the posting thread, and on a worker that ends the app with every unsaved
    change. Here the post is tried again a little later, for about `patienceMs` milliseconds, as a
    worker may wait while the window refuses what it cannot afford and memory comes back; after
    that, on the message thread (which never waits), or once there is no message loop, the job is
    given up. Returns whether it was posted. */
template <typename Job>
bool postFromAnyThread (Job&& job, int patienceMs = 5000) noexcept
{
    if (detail::postsGivenUpForTesting())
        return false;
    for (int waited = 0;; waited += detail::postPauseMs)
    {
        try
        {
            // Copied into the post here, inside the try: a copy made by the caller would throw
            // outside it.
            return juce::MessageManager::callAsync (job);
        }
        catch (const std::bad_alloc&)
        {
            if (! detail::worthPostingAgain (waited, patienceMs))
                return false;
        }
        juce::Thread::sleep (detail::postPauseMs);
    }
}

/** For a job that may be posted from the message thread or from a worker (a delivery that comes
    from whichever thread finished first). From a worker it is postFromAnyThread; on the message
    thread a post that finds no memory throws std::bad_alloc as callAsync does, so that the caller
    there (a click's handler, a posted job) refuses the work and says so, instead of the job being
    given up without a word. */
template <typename Job>
bool postOrThrowOnMessageThread (Job&& job, int patienceMs = 5000)
{
    const auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        return juce::MessageManager::callAsync (job);
    return postFromAnyThread (std::forward<Job> (job), patienceMs);
}
} // namespace glimmerkey::platform
