#include "support/LockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
thread_local bool counting = false;
thread_local int64_t locks = 0;

using LockFunction = int (*) (pthread_mutex_t*);

std::atomic<LockFunction> next { nullptr };

LockFunction nextLock() noexcept
{
    // Whatever comes next in the lookup order: the sanitizer's interceptor or the C library. No
    // function-local static: its guard could lock and come back here.
    auto found = next.load();
    if (found == nullptr)
    {
        found = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        next.store (found);
    }
    return found;
}
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (counting)
        ++locks;
    return nextLock() (mutex);
}

namespace glimmerkey::testsupport
{
LockCounter::LockCounter() noexcept : startCount (locks), wasCounting (counting)
{
    nextLock(); // resolved before counting starts
    counting = true;
}

LockCounter::~LockCounter()
{
    counting = wasCounting;
}

int64_t LockCounter::count() const noexcept
{
    return locks - startCount;
}
} // namespace glimmerkey::testsupport
