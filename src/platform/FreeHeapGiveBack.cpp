#include "platform/FreeHeapGiveBack.h"

#include <cstddef> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glimmerkey::platform
{
void giveFreeHeapPagesBack() noexcept
{
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}
} // namespace glimmerkey::platform
