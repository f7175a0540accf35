#include "platform/AddressSpaceProbe.h"

#include <sys/mman.h>

namespace glimmerkey::platform
{
bool addressSpaceLeft (std::size_t bytes) noexcept
{
    if (bytes == 0)
        return true;
    // PROT_NONE and MAP_NORESERVE: counted against the address-space limit like any mapping, but
    // it commits nothing and costs no page.
    void* probe = ::mmap (nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap (probe, bytes);
    return true;
}
} // namespace glimmerkey::platform
