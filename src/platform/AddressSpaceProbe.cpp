/*
 * Tests for room by mapping it and letting it go, beside two process-wide amounts held in relaxed
 * atomics, so threads ask and update without a lock. An answer describes only the moment of the
 * probe, since another thread may map the room next.
 */
#include "platform/AddressSpaceProbe.h"

#include <atomic>

#include <sys/mman.h>

namespace glimmerkey::platform
{
namespace
{
std::atomic<std::size_t> leftForTesting { 0 };
std::atomic<std::size_t> keptForPaints { 0 };
} // namespace

bool addressSpaceLeft (std::size_t bytes) noexcept
{
    // mmap refuses a length of zero, which would read as no room left.
    if (bytes == 0)
        return true;
    if (const auto left = leftForTesting.load (std::memory_order_relaxed); left > 0)
        return bytes <= left;
    // PROT_NONE and MAP_NORESERVE: counted against the address-space limit like any mapping, but
    // it commits nothing and costs no page.
    void* probe = ::mmap (nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap (probe, bytes);
    return true;
}
void keepAddressSpaceForPaints (std::size_t bytes) noexcept
{
    auto kept = keptForPaints.load (std::memory_order_relaxed);
    // A failed exchange reloads kept, so the loop ends once an equal or larger amount stands: 5
    // asked after 8 leaves 8.
    while (bytes > kept && ! keptForPaints.compare_exchange_weak (kept, bytes, std::memory_order_relaxed))
    {
    }
}
std::size_t addressSpaceKeptForPaints() noexcept
{
    return keptForPaints.load (std::memory_order_relaxed);
}
bool addressSpaceLeftBesidePaints (std::size_t bytes) noexcept
{
    return addressSpaceLeft (bytes + addressSpaceKeptForPaints());
}

void leaveOnlyAddressSpaceForTesting (std::size_t bytes) noexcept
{
    leftForTesting.store (bytes, std::memory_order_relaxed);
}
} // namespace glimmerkey::platform
