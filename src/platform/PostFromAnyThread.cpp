#include "platform/PostFromAnyThread.h"

#include <atomic>

namespace glimmerkey::platform
{
namespace
{
std::atomic<bool> givingPostsUp { false };
} // namespace

void givePostsUpForTesting (bool giveUp) noexcept
{
    givingPostsUp.store (giveUp, std::memory_order_relaxed);
}

namespace detail
{
bool postsGivenUpForTesting() noexcept
{
    return givingPostsUp.load (std::memory_order_relaxed);
}

bool worthPostingAgain (int waitedMs, int patienceMs) noexcept
{
    if (waitedMs >= patienceMs)
        return false;
    // The message thread never waits: it refuses the work it has no memory for instead.
    const auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && ! messages->isThisTheMessageThread();
}
} // namespace detail
} // namespace glimmerkey::platform
