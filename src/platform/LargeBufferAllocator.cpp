#include "platform/LargeBufferAllocator.h"

#include <cstdlib>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

namespace glimmerkey::platform
{
namespace
{
constexpr std::size_t hugePage = std::size_t { 2 } << 20;
/** Below this a block is an ordinary heap block: the hint would only waste memory. */
constexpr std::size_t largeBlock = std::size_t { 4 } << 20;
} // namespace

void* LargeBuffers::allocate (std::size_t bytes)
{
    void* p = nullptr;
    if (bytes < largeBlock)
    {
        p = std::malloc (bytes == 0 ? 1 : bytes);
    }
    else
    {
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (posix_memalign (&p, hugePage, rounded) != 0)
            p = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p != nullptr)
            madvise (p, rounded, MADV_HUGEPAGE); // a hint: failure leaves ordinary pages
#endif
    }
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void LargeBuffers::release (void* p) noexcept
{
    std::free (p);
}
} // namespace glimmerkey::platform
