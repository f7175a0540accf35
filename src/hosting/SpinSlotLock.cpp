/*
 * Takes the slot lock by repeating tryEnter, yielding from the twenty-first failed try on.
 */
#include "hosting/SpinSlotLock.h"

#include <thread>

namespace glimmerkey::hosting
{
void SpinSlotLock::enter() noexcept
{
    for (int attempt = 0;; ++attempt)
    {
        if (tryEnter())
            return;
        if (attempt >= 20)
            std::this_thread::yield();
    }
}
} // namespace glimmerkey::hosting
