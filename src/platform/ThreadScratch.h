#pragma once

#include <memory>

namespace glimmerkey::platform
{
/** Storage one thread reuses from call to call, kept on the heap behind a thread-local pointer.

    A plug-in module's thread-locals are handed out by the loader for each thread; keeping large
    scratch structs out of them keeps that block a few pointers wide. Declare one per use:

        thread_local platform::ThreadScratch<SearchRoom> room;
        auto& search = room.get();

    The first `get()` on a thread allocates; the storage lives until the thread ends. Not for the
    audio thread (that first call allocates). */
template <typename T>
class ThreadScratch
{
public:
    T& get()
    {
        if (storage == nullptr)
            storage = std::make_unique<T>();
        return *storage;
    }

private:
    std::unique_ptr<T> storage;
};
} // namespace glimmerkey::platform
