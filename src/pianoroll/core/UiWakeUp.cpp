#include "pianoroll/core/UiWakeUp.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollTicker.h"

#include <atomic>

namespace glimmerkey::pianoroll::uiWakeUp
{
namespace
{
std::atomic<std::uint32_t>& stamp() noexcept
{
    static std::atomic<std::uint32_t> last { 0 };
    return last;
}
} // namespace

std::uint32_t lastUserActivityMs() noexcept
{
    return stamp().load();
}

void recordActivity (std::uint32_t now) noexcept
{
    auto& last = stamp();
    auto seen = last.load();
    // Compared as plain values: a value far below the stamp is a wrapped clock, not an old one.
    while (now >= seen || seen - now > 1000u)
        if (last.compare_exchange_weak (seen, now))
            return;
}

void wakeUiTimer (const RollContext& context)
{
    recordActivity (context.nowMs());
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}
} // namespace glimmerkey::pianoroll::uiWakeUp
