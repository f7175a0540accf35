#include "platform/PostFromAnyThread.h"

namespace glimmerkey::platform::detail
{
bool worthPostingAgain (int waitedMs, int patienceMs) noexcept
{
    if (waitedMs >= patienceMs)
        return false;
    // The message thread never waits: it refuses the work it has no memory for instead.
    const auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && ! messages->isThisTheMessageThread();
}
} // namespace glimmerkey::platform::detail
